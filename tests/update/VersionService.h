#pragma once
// The local version service (tools/update-service) as a child of a test: HTTPS on 127.0.0.1 with
// a certificate of the test CA, a plain-HTTP port and an HTTPS port with a certificate nobody
// vouches for, and the test installers under /files/.
#include <string>

namespace updatetest {

// The test run trusts the test CA (scripts/with-test-ca.sh); without it nothing over HTTPS can
// succeed, and the tests that need it are skipped.
bool TestCaTrusted();

class VersionService {
public:
    // Starts the service and waits (bounded) until it listens; throws when it does not.
    VersionService();
    ~VersionService();
    VersionService(const VersionService&) = delete;
    VersionService& operator=(const VersionService&) = delete;

    std::wstring Https(const std::wstring& path) const;
    std::wstring Http(const std::wstring& path) const;
    std::wstring Untrusted(const std::wstring& path) const;
    // An https address on the service whose query answers with version and, unless empty,
    // updateurl.
    std::wstring Answer(const std::wstring& version, const std::wstring& updateUrl) const;

private:
    std::wstring FPortFile;
    unsigned FHttpsPort = 0, FHttpPort = 0, FUntrustedPort = 0;
};

std::wstring UrlEncode(const std::wstring& text);

// One service for the whole run, started only when the test CA is trusted; null otherwise.
extern VersionService* SharedService;

// A file the service serves under /files/, as the test files made it.
std::wstring ServedFile(const std::wstring& name);

} // namespace updatetest

#define REQUIRE_SERVICE()                                                                                    \
    if (!updatetest::SharedService)                                                                          \
    GTEST_SKIP() << "the test CA is not trusted in this run (scripts/with-test-ca.sh)"

namespace updatetest {} // namespace updatetest
