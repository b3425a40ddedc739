// Melodeck's life cycle as a user meets it, with nothing faked: the real installer installs,
// the installed program runs and updates itself through the real update check, and Sweepkit
// removes everything the way Windows runs it.
#include "LifeCycleSupport.h"

#include "LocalHttpServer.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"
#include "../update/VersionService.h"

#include "common/FolderRemoval.h"
#include "settings/Vex.IniSettings.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <filesystem>
#include <functional>
#include <set>
#include <utility>
#include <vector>

using namespace lifecycle;
using testsupport::PathExists;

namespace {

const std::wstring kVersion = MD_INSTALLER_VERSION;
const std::wstring kNewerVersion = MD_NEWER_INSTALLER_VERSION;
const wchar_t* const kPrograms[] = {L"Melodeck.exe", L"WebView2Loader.dll", L"Sweepkit.exe"};

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

DWORD RunInstaller(const std::wstring& version, const std::wstring& arguments) {
    return RunToEnd(Quoted(InstallerFile(version)) + L" " + arguments);
}

// The folder above Melodeck's data folder.
std::wstring CompanyFolder() {
    return std::filesystem::path(DataFolder()).parent_path().parent_path().wstring();
}

// Everything around the installation that must look the same before and after it.
struct TSurroundings {
    std::set<std::wstring> Programs, CompanyData, StartMenu, UninstallKeys, AumidKeys;
    static TSurroundings Now() {
        return {FolderListing(LocalAppData() + L"\\Programs"), FolderListing(CompanyFolder()),
                FolderListing(StartMenuPrograms()), SubkeyNames(kUninstallRoot), SubkeyNames(kAumidRoot)};
    }
    bool operator==(const TSurroundings&) const = default;
};

double Now() {
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    double now = 0;
    ::SystemTimeToVariantTime(&time, &now);
    return now;
}

class LifeCycle : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PathExists(InstallerFile(kVersion))) << "the build made no installer";
        RemoveLeftovers();
        PlantNeighbours();
        ::SetEnvironmentVariableW(L"MELODECK_HOME_URL", Server.Url("/").c_str());
    }
    void TearDown() override {
        for (DWORD id : ProcessesOf(Installed(L"Melodeck.exe")))
            CloseMelodeck(id);
        testsupport::KillMelodeckBrowsersOfThisPrefix();
        ::SetEnvironmentVariableW(L"MELODECK_HOME_URL", nullptr);
        ::SetEnvironmentVariableW(L"MELODECK_UPDATE_ENDPOINT", nullptr);
        RemoveLeftovers();
        RemoveNeighbours();
    }

    static std::wstring Installed(const std::wstring& name) { return DefaultInstallFolder() + L"\\" + name; }

    // The uninstall as Windows runs it: the record's quiet command line, as written.
    static void UninstallAsWindowsDoes(const std::wstring& folder) {
        const auto command = RecordString(L"QuietUninstallString");
        ASSERT_TRUE(command);
        const auto before = UninstallerCopies();
        EXPECT_EQ(RunToEnd(*command), 0u);
        EXPECT_TRUE(
            uitest::PumpUntil([&] { return !KeyExists(kUninstallKey) && !PathExists(folder); }, 60000))
            << "record or folder left";
        // The copy runs from a new folder of its own, in the user's or (with rights) the
        // system's temporary folder; it deletes itself and that folder.
        EXPECT_TRUE(uitest::PumpUntil([&] { return UninstallerCopies() == before; }, 30000))
            << "the uninstaller's temporary copy or its folder is still there";
    }

    static std::set<std::wstring> UninstallerCopies() {
        wchar_t windows[MAX_PATH]{};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        std::set<std::wstring> found;
        for (const std::wstring& parent : {TempFolder(), std::wstring(windows) + L"\\Temp"}) {
            WIN32_FIND_DATAW data;
            const HANDLE search = ::FindFirstFileW((parent + L"\\Sweepkit-*").c_str(), &data);
            if (search == INVALID_HANDLE_VALUE)
                continue;
            do
                found.insert(parent + L"\\" + data.cFileName);
            while (::FindNextFileW(search, &data));
            ::FindClose(search);
        }
        if (PathExists(TempFolder() + L"\\uninstaller_temp.exe"))
            found.insert(TempFolder() + L"\\uninstaller_temp.exe");
        return found;
    }

    // A run that ended early leaves its installation: removed the way a user would.
    static void RemoveLeftovers() {
        if (const auto command = RecordString(L"QuietUninstallString")) {
            RunToEnd(*command);
            uitest::PumpUntil([] { return !KeyExists(kUninstallKey); }, 60000);
        }
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
        for (const std::wstring& folder : {DefaultInstallFolder(), DataFolder()})
            if (PathExists(folder))
                vex::DeleteFolderTree(folder);
        ::DeleteFileW((StartMenuPrograms() + L"\\Melodeck.lnk").c_str());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kAumidRoot) + L"\\" + kAumid).c_str());
    }

    // Files and keys of other programs right beside Melodeck's.
    void PlantNeighbours() {
        for (const std::wstring& file : Neighbours()) {
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            testsupport::WriteFileBytes(file, "a neighbour's file");
        }
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, NeighbourKey().c_str(), 0, nullptr, 0,
                          KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
        ::RegSetValueExW(key, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"Other Tool"), 22);
        ::RegCloseKey(key);
    }
    void RemoveNeighbours() {
        for (const std::wstring& file : Neighbours()) {
            ::DeleteFileW(file.c_str());
            const std::filesystem::path parent = std::filesystem::path(file).parent_path();
            if (parent.filename().wstring().rfind(L"Other ", 0) == 0)
                ::RemoveDirectoryW(parent.c_str());
        }
        ::RegDeleteTreeW(HKEY_CURRENT_USER, NeighbourKey().c_str());
    }
    static std::vector<std::wstring> Neighbours() {
        return {LocalAppData() + L"\\Programs\\Other Tool\\notes.txt",
                CompanyFolder() + L"\\Other Product\\keep.txt", StartMenuPrograms() + L"\\Other Tool.lnk"};
    }
    static std::wstring NeighbourKey() { return std::wstring(kUninstallRoot) + L"\\Other Tool"; }

    // Melodeck's data folder as a user's would be: settings, and a file of the user's.
    void PrepareData(double lastUpdateCheck) {
        std::filesystem::create_directories(DataFolder());
        vex::TSettingsManager(DataFolder() + L"settings.ini")
            .WriteValue(L"minimize-to-tray", L"general", false);
        vex::TSettingsManager(DataFolder() + L"status.ini")
            .WriteValue(L"last-update-check", L"status", lastUpdateCheck);
        testsupport::WriteFileBytes(DataFolder() + L"user-notes.txt", "mine");
    }

    // The installed Melodeck, started as a user would; its process id once its window shows.
    DWORD StartInstalled() {
        const std::wstring exe = Installed(L"Melodeck.exe");
        auto process = testsupport::StartProcess(Quoted(exe));
        const DWORD id = ::GetProcessId(process.get());
        HWND window = nullptr;
        const bool shown = uitest::PumpUntil(
            [&] { return (window = MainWindowOf(id)) != nullptr && ::IsWindowVisible(window); }, 90000);
        return shown ? id : 0;
    }

    void StepInstall(const TSurroundings& before);
    void StepRun();
    void StepUpdate();
    void StepUninstall(const TSurroundings& before);

    demo::TLocalHttpServer Server{demo::DemoAppFolder()};
};

void LifeCycle::StepInstall(const TSurroundings& before) {
    ASSERT_EQ(RunInstaller(kVersion, L"/S"), 0u);
    const std::wstring folder = DefaultInstallFolder();
    std::uintmax_t installedBytes = 0;
    for (const wchar_t* name : kPrograms) {
        EXPECT_TRUE(SameBytes(Installed(name), PayloadFile(name))) << name;
        installedBytes += std::filesystem::file_size(Installed(name));
    }
    EXPECT_EQ(FolderListing(folder + L"\\Extensions"), FolderListing(PayloadFile(L"Extensions")));

    const struct {
        const wchar_t* Name;
        std::wstring Value;
    } strings[] = {
        {L"InstallLocation", folder + L"\\"},
        {L"DisplayName", L"Melodeck"},
        {L"DisplayVersion", kVersion},
        {L"Publisher", L"Vantrel Software"},
        {L"DisplayIcon", folder + L"\\Melodeck.exe"},
        {L"UninstallString", Quoted(folder + L"\\Sweepkit.exe")},
        {L"QuietUninstallString", Quoted(folder + L"\\Sweepkit.exe") + L" -silent"},
    };
    for (const auto& s : strings)
        EXPECT_EQ(RecordString(s.Name).value_or(L"<absent>"), s.Value) << s.Name;
    EXPECT_EQ(RecordDword(L"NoModify"), 1u);
    EXPECT_EQ(RecordDword(L"NoRepair"), 1u);
    const DWORD estimatedKb = RecordDword(L"EstimatedSize").value_or(0);
    EXPECT_GE(estimatedKb, installedBytes / 1024);
    EXPECT_LE(estimatedKb, installedBytes / 1024 + 1024);

    const std::wstring link = StartMenuPrograms() + L"\\Melodeck.lnk";
    EXPECT_EQ(_wcsicmp(ShortcutTarget(link).c_str(), Installed(L"Melodeck.exe").c_str()), 0)
        << ShortcutTarget(link);
    const std::wstring aumid = ShortcutAppUserModelId(link);
    if (aumid.empty() && UnderWine())
        RecordProperty("shortcut-aumid", "not stored by Wine's shell link; set through IPropertyStore");
    else
        EXPECT_EQ(aumid, kAumid);
    EXPECT_EQ(RecordString(L"DisplayName", (std::wstring(kAumidRoot) + L"\\" + kAumid).c_str()), L"Melodeck");

    TSurroundings after = TSurroundings::Now();
    EXPECT_EQ(after.UninstallKeys.erase(L"Melodeck"), 1u);
    EXPECT_EQ(after.AumidKeys.erase(kAumid), 1u);
    EXPECT_EQ(after.StartMenu.erase(L"Melodeck.lnk " + std::to_wstring(std::filesystem::file_size(link))),
              1u);
    std::erase_if(after.Programs, [](const std::wstring& n) { return n.rfind(L"Melodeck", 0) == 0; });
    EXPECT_EQ(after, before) << "the installer wrote outside its folder, record and shortcut";
}

void LifeCycle::StepRun() {
    PrepareData(Now()); // no update check today
    const DWORD first = StartInstalled();
    ASSERT_NE(first, 0u) << "the installed Melodeck showed no window";

    // The installer refuses to replace the running copy and leaves it as it is.
    EXPECT_EQ(RunInstaller(kVersion, L"/S"), 2u);
    EXPECT_TRUE(SameBytes(Installed(L"Melodeck.exe"), PayloadFile(L"Melodeck.exe")));
    EXPECT_EQ(RecordString(L"DisplayVersion"), kVersion);

    ASSERT_TRUE(CloseMelodeck(first));
    // What it showed last is what closing stored: the demo page.
    const std::wstring last =
        vex::TSettingsManager(DataFolder() + L"settings.ini").ReadValue(L"last-location", L"session", L"");
    EXPECT_EQ(last.rfind(Server.Url("/"), 0), 0u) << last;

    // Started into the tray, a second start brings the first copy's window back.
    auto tray = testsupport::StartProcess(Quoted(Installed(L"Melodeck.exe")) + L" -tray");
    const DWORD inTray = ::GetProcessId(tray.get());
    HWND window = nullptr;
    ASSERT_TRUE(uitest::PumpUntil([&] { return (window = MainWindowOf(inTray)) != nullptr; }, 90000));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Published(window); }, 60000));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(RunToEnd(Quoted(Installed(L"Melodeck.exe"))), 0u) << "the second start did not hand over";
    EXPECT_TRUE(uitest::PumpUntil([&] { return ::IsWindowVisible(window) != FALSE; }, 10000))
        << "the second start did not restore the first copy's window";
    EXPECT_EQ(ProcessesOf(Installed(L"Melodeck.exe")), std::set<DWORD>{inTray});
    EXPECT_TRUE(CloseMelodeck(inTray));
}

void LifeCycle::StepUpdate() {
    updatetest::VersionService service;
    const std::wstring offer =
        service.Answer(kNewerVersion, service.Https(L"/files/Melodeck-Setup-" + kNewerVersion + L".exe"));
    ::SetEnvironmentVariableW(L"MELODECK_UPDATE_ENDPOINT", offer.c_str());
    PrepareData(0); // the daily check is due

    const DWORD old = StartInstalled();
    ASSERT_NE(old, 0u);
    HWND question = nullptr;
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return (question = MessageBoxOf(old, L"There is a new version of Melodeck")) != nullptr; },
        60000))
        << "the update check asked nothing";
    vex::UniqueKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, old));
    ::PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 120000), WAIT_OBJECT_0)
        << "Melodeck did not end for the update";
    // Under Wine the Linux browser of a program that ended through ExitProcess lives on and
    // holds the profile; on Windows it ends with its host. End it before the new copy starts.
    testsupport::KillMelodeckBrowsersOfThisPrefix();

    EXPECT_TRUE(uitest::PumpUntil([&] { return RecordString(L"DisplayVersion") == kNewerVersion; }, 120000))
        << "the downloaded installer did not update the record";
    std::set<DWORD> again;
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            again = ProcessesOf(Installed(L"Melodeck.exe"));
            return !again.empty() && MainWindowOf(*again.begin()) != nullptr;
        },
        90000))
        << "Melodeck was not started again";
    for (const wchar_t* name : kPrograms)
        EXPECT_TRUE(SameBytes(Installed(name), PayloadFile(name))) << name;
    EXPECT_EQ(testsupport::ReadFileBytes(DataFolder() + L"user-notes.txt"), "mine");
    EXPECT_FALSE(vex::TSettingsManager(DataFolder() + L"settings.ini")
                     .ReadValue(L"minimize-to-tray", L"general", true));
    for (DWORD id : again)
        EXPECT_TRUE(CloseMelodeck(id));
}

void LifeCycle::StepUninstall(const TSurroundings& before) {
    const std::wstring link = StartMenuPrograms() + L"\\Melodeck.lnk";
    UninstallAsWindowsDoes(DefaultInstallFolder());
    EXPECT_FALSE(PathExists(link));
    EXPECT_FALSE(KeyExists(std::wstring(kAumidRoot) + L"\\" + kAumid));
    EXPECT_FALSE(PathExists(DataFolder()));
    EXPECT_EQ(TSurroundings::Now(), before) << "something outside the installation changed";
    for (const std::wstring& file : Neighbours())
        EXPECT_EQ(testsupport::ReadFileBytes(file), "a neighbour's file");
}

} // namespace

TEST_F(LifeCycle, InstallRunUpdateAndUninstall) {
    const TSurroundings before = TSurroundings::Now();
    ASSERT_NO_FATAL_FAILURE(StepInstall(before));
    ASSERT_NO_FATAL_FAILURE(StepRun());
    if (updatetest::TestCaTrusted()) {
        ASSERT_NO_FATAL_FAILURE(StepUpdate());
    } else {
        std::printf("The update step needs the test CA (scripts/with-test-ca.sh); skipped.\n");
    }
    StepUninstall(before);
}

// Sweepkit removes the whole folder it finds in the record, so the installer takes no folder
// that holds files of the user's; an empty one it takes, and the uninstall leaves nothing.
TEST_F(LifeCycle, AFolderOfTheUsersIsRefusedAndNoUserFileIsLost) {
    testsupport::ScratchFolder users;
    const std::vector<std::pair<std::wstring, std::string>> files = {{L"notes.txt", "my notes"},
                                                                     {L"Photos\\cat.jpg", "a cat"}};
    std::filesystem::create_directories(users.File(L"Photos"));
    for (const auto& [name, bytes] : files)
        testsupport::WriteFileBytes(users.File(name), bytes);

    EXPECT_EQ(RunInstaller(kVersion, L"/S /D=" + users.Path()), 2u);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(testsupport::ReadFileBytes(users.File(name)), bytes) << name;
    EXPECT_FALSE(PathExists(users.File(L"Melodeck.exe")));
    EXPECT_FALSE(KeyExists(kUninstallKey));

    // A stray copy of the program among the user's files does not make the folder Melodeck's.
    testsupport::WriteFileBytes(users.File(L"Melodeck.exe"), "a stray copy");
    EXPECT_EQ(RunInstaller(kVersion, L"/S /D=" + users.Path()), 2u);
    EXPECT_EQ(testsupport::ReadFileBytes(users.File(L"Melodeck.exe")), "a stray copy");
    EXPECT_FALSE(KeyExists(kUninstallKey));
    ::DeleteFileW(users.File(L"Melodeck.exe").c_str());

    const std::wstring empty = users.File(L"Empty");
    std::filesystem::create_directories(empty);
    ASSERT_EQ(RunInstaller(kVersion, L"/S /D=" + empty), 0u);
    EXPECT_EQ(RecordString(L"InstallLocation"), empty + L"\\");
    EXPECT_TRUE(PathExists(empty + L"\\Melodeck.exe"));
    UninstallAsWindowsDoes(empty);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(testsupport::ReadFileBytes(users.File(name)), bytes) << name;
}

// An update that cannot write its files leaves the installed copy as it was; once the obstacle
// is gone the same installer succeeds and leaves no work folder behind.
TEST_F(LifeCycle, AFailedWriteLeavesThePreviousInstallation) {
    const struct {
        const wchar_t* Name;
        const wchar_t* Locked; // a file held open without sharing, inside the install folder
    } cases[] = {
        {L"a new file cannot be written", L"~setup-new\\WebView2Loader.dll"},
        {L"an installed file cannot be replaced", L"Sweepkit.exe"},
    };
    const std::string marker = "PREVIOUS-COPY";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(RunInstaller(kVersion, L"/S"), 0u);
        // The previous copy's programs carry a mark at their end (they still run so).
        for (const wchar_t* name : kPrograms)
            testsupport::WriteFileBytes(Installed(name),
                                        testsupport::ReadFileBytes(Installed(name)) + marker);
        const std::wstring locked = Installed(c.Locked);
        std::filesystem::create_directories(std::filesystem::path(locked).parent_path());
        vex::UniqueKernelHandle lock(::CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(lock.get(), INVALID_HANDLE_VALUE);

        EXPECT_EQ(RunInstaller(kNewerVersion, L"/S"), 2u);
        lock.reset();
        EXPECT_EQ(RecordString(L"DisplayVersion"), kVersion);
        for (const wchar_t* name : kPrograms) {
            const std::string bytes = testsupport::ReadFileBytes(Installed(name));
            EXPECT_TRUE(bytes.size() > marker.size() && bytes.ends_with(marker)) << name;
        }
        EXPECT_EQ(FolderListing(Installed(L"Extensions")), FolderListing(PayloadFile(L"Extensions")));

        ASSERT_EQ(RunInstaller(kNewerVersion, L"/S"), 0u);
        EXPECT_EQ(RecordString(L"DisplayVersion"), kNewerVersion);
        for (const wchar_t* name : kPrograms)
            EXPECT_TRUE(SameBytes(Installed(name), PayloadFile(name))) << name;
        EXPECT_FALSE(PathExists(Installed(L"~setup-new")));
        EXPECT_FALSE(PathExists(Installed(L"~setup-old")));
        UninstallAsWindowsDoes(DefaultInstallFolder());
    }
}

// A folder chosen at install time may hold the user's files by the time Melodeck goes: the
// uninstall takes only Melodeck's items, and the folder only once it is empty.
TEST_F(LifeCycle, TheUninstallLeavesTheUsersFilesInAChosenFolder) {
    testsupport::ScratchFolder users;
    const std::wstring apps = users.File(L"Apps");
    std::filesystem::create_directories(apps);
    ASSERT_EQ(RunInstaller(kVersion, L"/S /D=" + apps), 0u);
    const std::vector<std::pair<std::wstring, std::string>> files = {{L"OtherTool\\tool.ini", "a tool"},
                                                                     {L"budget.xlsx", "sums"}};
    std::filesystem::create_directories(apps + L"\\OtherTool");
    for (const auto& [name, bytes] : files)
        testsupport::WriteFileBytes(apps + L"\\" + name, bytes);
    // The recorded folder is still taken, for an update or a repair.
    ASSERT_EQ(RunInstaller(kVersion, L"/S /D=" + apps), 0u);

    const auto command = RecordString(L"QuietUninstallString");
    ASSERT_TRUE(command);
    const auto copies = UninstallerCopies();
    EXPECT_EQ(RunToEnd(*command), 0u);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !KeyExists(kUninstallKey); }, 60000)) << "record left";
    EXPECT_TRUE(uitest::PumpUntil(
        [&] {
            std::set<std::wstring> left;
            std::error_code gone;
            for (const auto& entry : std::filesystem::directory_iterator(apps, gone))
                left.insert(entry.path().filename().wstring());
            return left == std::set<std::wstring>{L"OtherTool", L"budget.xlsx"};
        },
        60000))
        << "Melodeck's items left, or the user's gone";
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(testsupport::ReadFileBytes(apps + L"\\" + name), bytes) << name;
    EXPECT_FALSE(PathExists(StartMenuPrograms() + L"\\Melodeck.lnk"));
    EXPECT_TRUE(uitest::PumpUntil([&] { return UninstallerCopies() == copies; }, 30000))
        << "the uninstaller's temporary copy or its folder is still there";
}

// The installer takes no folder that the uninstaller could not give back: one that holds
// anything (even under Melodeck's own item names), one reached through a link. (A drive's root
// the installer's own rule already turns into the default folder under /S.)
TEST_F(LifeCycle, TheInstallerRefusesFoldersTheUninstallerWouldNotRemove) {
    testsupport::ScratchFolder users;
    const struct {
        const char* Name;
        std::function<std::wstring()> Prepare; // the folder to try, with the files that must stay
    } cases[] = {
        {"the user's own Extensions folder",
         [&] {
             std::filesystem::create_directories(users.File(L"A\\Extensions"));
             testsupport::WriteFileBytes(users.File(L"A\\Extensions\\mine.txt"), "mine");
             return users.File(L"A");
         }},
        {"the user's own Sweepkit.exe",
         [&] {
             std::filesystem::create_directories(users.File(L"B"));
             testsupport::WriteFileBytes(users.File(L"B\\Sweepkit.exe"), "mine");
             return users.File(L"B");
         }},
        {"a path through a link",
         [&] {
             std::filesystem::create_directories(users.File(L"real"));
             EXPECT_TRUE(testsupport::MakeDirectoryLink(users.File(L"j"), users.File(L"real")));
             return users.File(L"j\\Melodeck");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring folder = c.Prepare();
        const auto before = FolderListing(folder);
        EXPECT_EQ(RunInstaller(kVersion, L"/S /D=" + folder), 2u);
        EXPECT_FALSE(KeyExists(kUninstallKey));
        EXPECT_EQ(FolderListing(folder), before);
    }
}

// A second folder while the first still holds Melodeck would leave that copy without a record:
// no uninstaller could ever remove it again. The installer sends the user back to it.
TEST_F(LifeCycle, TheInstallerRefusesASecondFolderWhileMelodeckIsInstalled) {
    testsupport::ScratchFolder users;
    const std::wstring first = users.File(L"First");
    const std::wstring second = users.File(L"Second");
    ASSERT_EQ(RunInstaller(kVersion, L"/S /D=" + first), 0u);
    EXPECT_EQ(RunInstaller(kVersion, L"/S /D=" + second), 2u);
    EXPECT_EQ(RecordString(L"InstallLocation"), first + L"\\");
    EXPECT_FALSE(PathExists(second));
    UninstallAsWindowsDoes(first);
    // Once it is gone, any new folder will do.
    ASSERT_EQ(RunInstaller(kVersion, L"/S /D=" + second), 0u);
    UninstallAsWindowsDoes(second);
}
