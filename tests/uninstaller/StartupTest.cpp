#include "uninstaller/InstallerConfig.h"

#include "../common/TestSupport.h"
#include "common/WinHandles.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return {};
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

} // namespace

// The folder of a copy that runs with rights: nobody but SYSTEM and the administrators may
// write there, whatever the folder it is made in allows. Wine does not keep a descriptor
// given to CreateDirectoryW (the folder reads back with its default access), so the
// descriptor handed over is what is checked.
TEST(SweepkitStartup, TheFolderOfACopyWithRightsIsWritableByAdministratorsOnly) {
    testsupport::ScratchFolder parent;
    const std::wstring folder = vex::NewTempFolder(parent.Path(), true);
    ASSERT_EQ(folder.rfind(parent.Path() + L"\\Sweepkit-", 0), 0u);
    EXPECT_NE(vex::NewTempFolder(parent.Path(), true), folder); // a new one every time

    const vex::UniqueLocalMemory descriptor = vex::AdminOnlyFolderSecurity();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(descriptor.get(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED); // nothing inherited from the parent
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted));
    ASSERT_TRUE(present && dacl);
    std::vector<std::wstring> granted;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(ace->Mask & FILE_ALL_ACCESS, DWORD{FILE_ALL_ACCESS});
        granted.push_back(SidText(&ace->SidStart));
    }
    EXPECT_EQ(granted, (std::vector<std::wstring>{L"S-1-5-18", L"S-1-5-32-544"}));
}

TEST(SweepkitStartup, TheFolderOfACopyWithoutRightsIsAnOrdinaryNewFolder) {
    testsupport::ScratchFolder parent;
    const std::wstring folder = vex::NewTempFolder(parent.Path(), false);
    EXPECT_EQ(folder.rfind(parent.Path() + L"\\Sweepkit-", 0), 0u);
    EXPECT_TRUE(testsupport::PathExists(folder));
}

namespace {

// The names of the libraries the program's import table names, upper-cased: those the loader
// resolves before the program's first instruction.
std::set<std::string> StartImports(const std::wstring& program) {
    const std::string file = testsupport::ReadFileBytes(program);
    const auto at = [&](std::size_t offset, std::size_t size) {
        return offset + size <= file.size() ? file.data() + offset : nullptr;
    };
    std::set<std::string> names;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    const auto* nt =
        dos ? reinterpret_cast<const IMAGE_NT_HEADERS64*>(at(dos->e_lfanew, sizeof(IMAGE_NT_HEADERS64)))
            : nullptr;
    if (!nt)
        return names;
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        at(dos->e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader,
           nt->FileHeader.NumberOfSections * sizeof(IMAGE_SECTION_HEADER)));
    const auto fileOffset = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; sections && i < nt->FileHeader.NumberOfSections; ++i)
            if (rva >= sections[i].VirtualAddress &&
                rva < sections[i].VirtualAddress + sections[i].SizeOfRawData)
                return rva - sections[i].VirtualAddress + sections[i].PointerToRawData;
        return file.size();
    };
    const DWORD table = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t offset = fileOffset(table);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry =
            reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(offset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (!entry || entry->Name == 0)
            break;
        const char* name = at(fileOffset(entry->Name), 1);
        std::string upper = name ? name : "";
        for (char& c : upper)
            c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
        names.insert(upper);
    }
    return names;
}

} // namespace

// A copy with rights may start from a folder users can write to; what loads with the process
// is searched there first, before the program can restrict the search. Only known libraries
// (which always come from the system) load so; the others load on first use.
TEST(SweepkitStartup, OnlyKnownLibrariesLoadWithTheProcess) {
    const std::set<std::string> imports = StartImports(testsupport::HelperPath(L"Sweepkit.exe"));
    ASSERT_TRUE(imports.contains("KERNEL32.DLL")) << "the import table was not read";
    // The system's list of known libraries (those it has ever had on every supported version),
    // and ntdll, which every process has before anything else loads.
    const std::set<std::string> known = {
        "ADVAPI32.DLL", "COMBASE.DLL",  "COMDLG32.DLL", "GDI32.DLL",    "IMAGEHLP.DLL", "IMM32.DLL",
        "KERNEL32.DLL", "MSCTF.DLL",    "MSVCRT.DLL",   "NORMALIZ.DLL", "NSI.DLL",      "NTDLL.DLL",
        "OLE32.DLL",    "OLEAUT32.DLL", "PSAPI.DLL",    "RPCRT4.DLL",   "SECHOST.DLL",  "SETUPAPI.DLL",
        "SHELL32.DLL",  "SHLWAPI.DLL",  "USER32.DLL",   "WLDAP32.DLL",  "WS2_32.DLL"};
    for (const std::string& library : imports)
        EXPECT_TRUE(known.contains(library)) << library << " loads with the process";
}
