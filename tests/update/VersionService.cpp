/*
 * Runs the Python version service as a separate host process for the update tests and builds
 * addresses on it. The constructor starts the script with its certificates, served files and a
 * unique port file, waits up to 30 s for that file and reads the https, http and untrusted https
 * ports from it; the address methods join those ports with a path. A global test environment
 * creates one shared instance only when the test CA is trusted and deletes it after all tests; the
 * destructor kills the process by its port file and removes the file.
 */
#include "VersionService.h"

#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"
#include "common/Utf.h"
#include "common/Vex.ShellFolders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace updatetest {
namespace {

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::wstring Base(unsigned port, const wchar_t* scheme) {
    return std::wstring(scheme) + L"://127.0.0.1:" + std::to_wstring(port);
}

} // namespace

bool TestCaTrusted() {
    // Only the exact value "1" counts as trusted; any other value or none does not.
    return vex::EnvironmentVariable(L"MD_TEST_CA_TRUSTED") == L"1";
}

VersionService::VersionService() {
    const std::wstring folder = testsupport::ExeFolder() + L"\\update-service\\";
    // A unique port file name keeps this instance apart from others; the destructor also finds the
    // process by it.
    FPortFile = folder + testsupport::UniqueName(L"ports-") + L".txt";
    // Paths on the script's command line are converted with testsupport::HostPath, the form the
    // python3 process is given.
    const std::wstring host = testsupport::HostPath(folder);
    std::wstring line = L"python3 " + Quoted(host + L"version_service.py") + L" --cert " +
                        Quoted(host + L"server.pem") + L" --key " + Quoted(host + L"server.key") +
                        L" --untrusted-cert " + Quoted(host + L"untrusted.pem") + L" --untrusted-key " +
                        Quoted(host + L"untrusted.key") + L" --files " + Quoted(host + L"files") +
                        L" --portfile " + Quoted(testsupport::HostPath(FPortFile)) + L" --lifetime 900";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may modify the command-line buffer, so line.data() passes a writable one.
    if (!::CreateProcessW(L"Z:\\usr\\bin\\python3", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &pi))
        throw std::runtime_error("cannot start the version service");
    // The handles are closed at once; the process keeps running and is stopped only by the
    // destructor.
    if (pi.hThread)
        ::CloseHandle(pi.hThread);
    if (pi.hProcess)
        ::CloseHandle(pi.hProcess);
    if (!uitest::PumpUntil([&] { return testsupport::PathExists(FPortFile); }, 30000))
        throw std::runtime_error("the version service did not start");
    std::istringstream ports(testsupport::ReadFileBytes(FPortFile));
    // The file lists the https, http and untrusted ports in that order.
    ports >> FHttpsPort >> FHttpPort >> FUntrustedPort;
    if (!FUntrustedPort)
        throw std::runtime_error("the version service gave no ports");
}

VersionService::~VersionService() {
    // The pattern matches the script name followed by this instance's port file path, so only this
    // service is killed.
    testsupport::KillHostProcesses(L"version_service.py .*" + testsupport::HostPath(FPortFile));
    ::DeleteFileW(FPortFile.c_str());
}

std::wstring VersionService::Https(const std::wstring& path) const {
    return Base(FHttpsPort, L"https") + path;
}

std::wstring VersionService::Http(const std::wstring& path) const {
    return Base(FHttpPort, L"http") + path;
}

std::wstring VersionService::Untrusted(const std::wstring& path) const {
    return Base(FUntrustedPort, L"https") + path;
}

std::wstring VersionService::Answer(const std::wstring& version, const std::wstring& updateUrl) const {
    std::wstring path = L"/answer?version=" + UrlEncode(version);
    if (!updateUrl.empty())
        path += L"&updateurl=" + UrlEncode(updateUrl);
    return Https(path);
}

// Null until ServiceEnvironment creates the service, and again after it deletes it.
VersionService* SharedService = nullptr;

namespace {

class ServiceEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (TestCaTrusted())
            SharedService = new VersionService;
    }
    void TearDown() override {
        delete SharedService;
        SharedService = nullptr;
    }
};
// Registering during static initialization makes SetUp run before any test and TearDown after all
// of them.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new ServiceEnvironment);

} // namespace

std::wstring ServedFile(const std::wstring& name) {
    return testsupport::ExeFolder() + L"\\update-service\\files\\" + name;
}

std::wstring UrlEncode(const std::wstring& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::wstring out;
    // Each UTF-8 byte outside letters, digits and -_.~ becomes %XX in upper-case hex: "1.3" stays,
    // ":" becomes %3A, "é" becomes %C3%A9.
    for (const unsigned char c : vex::text::ToUtf8(text)) {
        // isalnum gets an unsigned char, so bytes from 128 up are valid arguments and, under the
        // default C locale, get encoded.
        if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(hex[c >> 4]);
            out += static_cast<wchar_t>(hex[c & 15]);
        }
    }
    return out;
}

} // namespace updatetest
