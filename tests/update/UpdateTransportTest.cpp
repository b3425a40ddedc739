// The transport and the signature check on what they must refuse without any version service.
#include "LocalHttpServer.h"
#include "update/InstallerSignature.h"
#include "update/Vex.Internet.h"
#include "../common/TestSupport.h"

#include <gtest/gtest.h>

TEST(UpdateTransport, RefusesWhatIsNotHttpsAndFailsWithoutAService) {
    testsupport::ScratchFolder folder;
    const std::wstring target = folder.File(L"setup.exe");
    // A plain http address must fail whatever the server would answer.
    EXPECT_FALSE(vex::DownloadFile(L"http://127.0.0.1:1/setup.exe", target));
    // An https address on the port given by demo::ClosedPort, where both the download and the
    // version query must fail.
    const std::wstring closed = L"https://127.0.0.1:" + std::to_wstring(demo::ClosedPort()) + L"/";
    EXPECT_FALSE(vex::DownloadFile(closed + L"setup.exe", target));
    // Neither failed download creates the target.
    EXPECT_FALSE(testsupport::PathExists(target));
    vex::TVersion latest;
    EXPECT_THROW(vex::APILoad(latest, L"melodeck", vex::TVersion(1, 2, 1, 0), closed), std::exception);
    // A plain-http server on the loopback is no TLS peer: refused too.
    demo::TLocalHttpServer plain({{"/", {200, "application/json", R"({"result":true,"version":"9"})"}}});
    // The plain server answers with a valid newer-version body, so the throw comes from the
    // connection, not from the content.
    EXPECT_THROW(vex::APILoad(latest, L"melodeck", vex::TVersion(1, 2, 1, 0),
                              L"https://127.0.0.1:" + std::to_wstring(plain.Port()) + L"/"),
                 std::exception);
}

TEST(InstallerSignature, UnsignedOrDamagedFilesAreNotTheMakers) {
    testsupport::ScratchFolder folder;
    // The file starts like an executable but holds no signature.
    testsupport::WriteFileBytes(folder.File(L"garbage.exe"), "MZ not really a program");
    EXPECT_FALSE(vex::SignedByPublisher(folder.File(L"garbage.exe"), L"Vantrel Software"));
    EXPECT_FALSE(vex::SignedByPublisher(testsupport::HelperPath(L"test_child.exe"), L"Vantrel Software"));
    // A missing file gives false rather than an exception.
    EXPECT_FALSE(vex::SignedByPublisher(folder.File(L"missing.exe"), L"Vantrel Software"));
}
