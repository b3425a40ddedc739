#pragma once
// Real-platform fixtures: a scratch registry key, a scratch folder, child processes.
#include <windows.h>

#include <string>

#include "common/WinHandles.h"

namespace testsupport {

std::wstring ExeFolder();
// A helper program built beside the test executable.
std::wstring HelperPath(const std::wstring& name);
std::wstring UniqueName(const std::wstring& prefix);

// Sets (or, with nullptr, removes) a variable of this process's environment until it goes, then
// puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value) : FName(name) {
        const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
        FHad = size != 0;
        if (FHad) {
            FOld.resize(size);
            FOld.resize(::GetEnvironmentVariableW(name, FOld.data(), size));
        }
        ::SetEnvironmentVariableW(name, value);
    }
    ScopedEnvironment(const wchar_t* name, const std::wstring& value)
        : ScopedEnvironment(name, value.c_str()) {}
    ~ScopedEnvironment() { ::SetEnvironmentVariableW(FName.c_str(), FHad ? FOld.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring FName, FOld;
    bool FHad = false;
};

// HKCU\Software\MelodeckTests\<unique>, created empty and deleted with everything below it.
class ScratchKey {
public:
    ScratchKey();
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;
    // "HKEY_CURRENT_USER\Software\MelodeckTests\<unique>"
    std::wstring Location() const { return L"HKEY_CURRENT_USER\\" + FPath; }
    const std::wstring& Path() const { return FPath; }
    // Sets a value of any type straight through the system.
    void SetRaw(const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data,
                DWORD size) const;

private:
    std::wstring FPath;
};

// A new folder under %TEMP%, removed with its content.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& Path() const { return FPath; }
    std::wstring File(const std::wstring& name) const { return FPath + L"\\" + name; }

private:
    std::wstring FPath;
};

struct ChildResult {
    DWORD ExitCode = 0xFFFFFFFF;
    std::string Output; // standard output and error, as bytes
    bool Finished = false;
};

// Runs a command line with its output captured; gives up (and ends the child) after timeoutMs.
ChildResult RunAndCapture(const std::wstring& commandLine, DWORD timeoutMs = 30000);
vex::UniqueKernelHandle StartProcess(const std::wstring& commandLine);

// Under Wine: ends the host's (Linux) processes whose command line contains pattern, with the
// system's pkill; false when it could not be run.
bool KillHostProcesses(const std::wstring& pattern, const std::wstring& signal = L"TERM");

// Under Wine: the host's (Unix) path of a Windows path; throws elsewhere.
std::wstring HostPath(const std::wstring& path);

// A directory link at link pointing at target: a symbolic link made by the system, or by the
// host's ln under Wine (where the system call makes nothing usable); false when neither worked.
bool MakeDirectoryLink(const std::wstring& link, const std::wstring& target);

// Under Wine: ends the Linux browsers of Melodeck's profile in this prefix only (a browser of
// another prefix on the same machine has the same names).
bool KillMelodeckBrowsersOfThisPrefix();

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool PathExists(const std::wstring& path);

} // namespace testsupport
