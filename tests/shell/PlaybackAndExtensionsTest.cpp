// The taskbar buttons drive the page's player and the middle icon follows the page; the
// extensions folder is kept in line with the browser profile.
#include "ShellTestSupport.h"

#include "common/WinHandles.h"

#include <filesystem>
#include <functional>

using shelltest::ShellFixture;
using uitest::PumpUntil;

namespace {

// The sample extension's folder name; the tests expect it back unchanged as the installed
// extension ID and as one line of the known list.
const wchar_t kSampleId[] = L"gcjmelidkbjnppgpeebadldbjheiboah";

// The fixture adds nothing of its own; each test calls Start, so the window comes up with the
// default options and the demo page.
class Playback : public ShellFixture {};

// Fills the Program scratch folder's Extensions subfolder before Start, so that at startup the
// window compares those folders with the browser profile and with known-extensions.txt in the Data
// folder.
class ExtensionFolder : public ShellFixture {
protected:
    std::wstring Extensions() const { return Program.Path() + L"\\Extensions"; }
    // Copies the sample's two files, shipped beside the test executable, into a folder named after
    // its ID; the folder is created first because CopyFileW does not create it, and FALSE lets an
    // existing copy be overwritten.
    void AddSample() {
        const std::wstring source = testsupport::ExeFolder() + L"\\Extensions\\" + kSampleId;
        const std::wstring target = Extensions() + L"\\" + kSampleId;
        std::filesystem::create_directories(std::filesystem::path(target));
        for (const wchar_t* file : {L"manifest.json", L"badge.js"})
            ASSERT_TRUE(::CopyFileW((source + L"\\" + file).c_str(), (target + L"\\" + file).c_str(), FALSE));
    }
    // An empty folder, used as a folder that is not an extension but still ends up in the known
    // list.
    void AddFolder(const std::wstring& name) {
        std::filesystem::create_directories(std::filesystem::path(Extensions() + L"\\" + name));
    }
    // Raw bytes, so the tests can check the CRLF endings exactly.
    std::string KnownList() { return testsupport::ReadFileBytes(Data.File(L"known-extensions.txt")); }
    // Installs finish after Start returns, so this pumps messages until the browser reports at
    // least one extension; after 3 s it returns whatever the last query gave, which may be empty.
    std::vector<std::wstring> InstalledIds() {
        std::vector<std::wstring> ids;
        PumpUntil(
            [&] {
                ids = Form->Browser->GetAllExtensionIDs();
                return !ids.empty();
            },
            3000);
        return ids;
    }
};

} // namespace

// Buttons 0 and 2 step through the tracks, and button 1 toggles play and pause and has its icon
// swapped.
TEST_F(Playback, TheThreeTaskbarButtonsRunTheirScriptsAndTheIconFollows) {
    Start();
    auto& buttons = Form->Taskbar1->Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // Only the middle play/pause button keeps the taskbar preview open after a click.
    EXPECT_TRUE(buttons[0].DismissOnClick && !buttons[1].DismissOnClick && buttons[2].DismissOnClick);
    const HICON playIcon = buttons[1].Icon;

    // The test expects the poll interval to drop to 100 ms right after the click and to be back at
    // 2000 ms once the playing icon is shown.
    Form->Taskbar1->Click(1);
    EXPECT_EQ(Form->PeriodicUpdaterTask->Interval(), 100u);
    ASSERT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"playing\""));
    // The icon changes on a poll of the page's state, not on the click itself, so the wait allows
    // kIconFollowsMs.
    EXPECT_TRUE(PumpUntil([&] { return Form->PlayingShown; }, shelltest::kIconFollowsMs));
    EXPECT_NE(buttons[1].Icon, playIcon);
    EXPECT_EQ(Form->PeriodicUpdaterTask->Interval(), 2000u);

    // Starting from the first track, button 2 moves forward to "Blue Hour" and button 0 moves back
    // to "Morning Loop".
    Form->Taskbar1->Click(2);
    EXPECT_TRUE(ScriptBecomes(L"document.getElementById('track-title').textContent", L"\"Blue Hour\""));
    Form->Taskbar1->Click(0);
    EXPECT_TRUE(ScriptBecomes(L"document.getElementById('track-title').textContent", L"\"Morning Loop\""));

    // Paused from inside the page: the icon turns back at a later poll.
    Script(L"document.getElementById('audio').pause()");
    EXPECT_TRUE(PumpUntil([&] { return !Form->PlayingShown; }, shelltest::kIconFollowsMs));
    EXPECT_EQ(buttons[1].Icon, playIcon);
}

TEST_F(Playback, NothingIsPolledWhileInTheTray) {
    Start();
    Form->MinimizeToTray();
    Script(L"document.getElementById('play-pause-button').click()");
    ASSERT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"playing\""));
    // Three poll periods pass without a change.
    const ULONGLONG until = ::GetTickCount64() + 5000;
    // PumpUntil only keeps messages flowing here; its 6 s limit is above the 5 s target, so the
    // loop ends on the predicate.
    PumpUntil([&] { return ::GetTickCount64() > until; }, 6000);
    EXPECT_FALSE(Form->PlayingShown);
    Form->RestoreFromTray();
    // Restoring the window resumes polling, so the state reached while the window was in the tray
    // now shows.
    EXPECT_TRUE(PumpUntil([&] { return Form->PlayingShown; }, shelltest::kIconFollowsMs));
}

TEST_F(ExtensionFolder, NewFoldersAreInstalledAndListedGoneOnesRemoved) {
    AddSample();
    AddFolder(L"abc"); // not an extension: listed all the same, never retried
    Start();
    // The first start stores the version of the installed extension set, which is "1.1.1" here.
    EXPECT_EQ(Setting(L"extension version", L"version"), L"1.1.1");
    EXPECT_EQ(InstalledIds(), std::vector<std::wstring>{kSampleId});
    const std::string list = KnownList();
    // The order of the list is not fixed, so both orders are accepted; every name, including the
    // last, ends with CRLF.
    EXPECT_TRUE(list == "abc\r\ngcjmelidkbjnppgpeebadldbjheiboah\r\n" ||
                list == "gcjmelidkbjnppgpeebadldbjheiboah\r\nabc\r\n")
        << list;
    // The sample's script sets this attribute in the page, which shows the extension actually runs
    // and is not just installed.
    EXPECT_TRUE(ScriptBecomes(L"document.documentElement.dataset.nowPlayingBadge", L"\"on\""));
    Close();

    // Nothing changed: the list is not written again.
    testsupport::WriteFileBytes(Data.File(L"known-extensions.txt"), list);
    // The rewrite gives a known timestamp; an equal timestamp after the next Start means that
    // start did not write the list.
    const auto written =
        std::filesystem::last_write_time(std::filesystem::path(Data.File(L"known-extensions.txt")));
    Start();
    EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(Data.File(L"known-extensions.txt"))),
              written);
    Close();

    // The sample's folder goes: it is removed from the profile and from the list.
    std::filesystem::remove_all(std::filesystem::path(Extensions() + L"\\" + kSampleId));
    Start();
    // Removal from the profile is asynchronous, so the test waits up to 10 s.
    EXPECT_TRUE(PumpUntil([&] { return Form->Browser->GetAllExtensionIDs().empty(); }, 10000));
    // "abc" stays listed because its folder still exists.
    EXPECT_EQ(KnownList(), "abc\r\n");
}

TEST_F(ExtensionFolder, AnOlderExtensionSetIsResetAndInstalledAgain) {
    AddSample();
    Start();
    ASSERT_EQ(InstalledIds(), std::vector<std::wstring>{kSampleId});
    Close();
    // A stored version older than "1.1.1" makes the next start reset the extension set.
    Store(L"extension version", L"version", L"1.1.0");
    Start();
    // The reset removed the extension and the installs that followed brought it back.
    EXPECT_EQ(Setting(L"extension version", L"version"), L"1.1.1");
    EXPECT_EQ(InstalledIds(), std::vector<std::wstring>{kSampleId});
    // After the reset the list holds the sample once, with no stale or doubled entry.
    EXPECT_EQ(KnownList(), "gcjmelidkbjnppgpeebadldbjheiboah\r\n");
}

// Exercises the list's load and save functions directly, without a window.
TEST(KnownExtensionsFile, LinesEndWithCrLfAndAMissingFileIsEmpty) {
    testsupport::ScratchFolder folder;
    const std::wstring file = folder.File(L"known.txt");
    // A missing file loads as an empty list rather than failing.
    EXPECT_TRUE(melodeck::LoadKnownExtensions(file).empty());
    // Empty names are kept as empty lines and read back in place.
    melodeck::SaveKnownExtensions(file, {L"a", L"", L"b"});
    EXPECT_EQ(testsupport::ReadFileBytes(file), "a\r\n\r\nb\r\n");
    EXPECT_EQ(melodeck::LoadKnownExtensions(file), (std::vector<std::wstring>{L"a", L"", L"b"}));
    // An empty list writes a zero-byte file.
    melodeck::SaveKnownExtensions(file, {});
    EXPECT_EQ(testsupport::ReadFileBytes(file), "");
    // A leading UTF-8 byte order mark is skipped on load.
    testsupport::WriteFileBytes(file, "\xEF\xBB\xBFx\r\ny\r\n");
    EXPECT_EQ(melodeck::LoadKnownExtensions(file), (std::vector<std::wstring>{L"x", L"y"}));
}

TEST(KnownExtensionsFile, AFailedWriteRaisesAndLeavesTheOldListWhole) {
    testsupport::ScratchFolder folder;
    const std::wstring file = folder.File(L"known-extensions.txt");
    // The read-only attribute blocks writing; nothing has to be held open, so an empty handle is
    // returned.
    const auto readOnly = [&] {
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
        return vex::UniqueFileHandle();
    };
    const auto heldOpen = [&] {
        // Another program holds the list open and lets nobody write, rename or delete it.
        return vex::UniqueFileHandle(
            ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    };
    // Each case applies one hindrance and returns a handle that keeps it in force for as long as
    // the handle lives.
    const struct {
        const char* Hindrance;
        std::function<vex::UniqueFileHandle()> Hinder;
    } cases[] = {{"read-only", readOnly}, {"held open", heldOpen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Hindrance);
        testsupport::WriteFileBytes(file, "abc\r\n");
        {
            // The handle lives to the end of this block, so the save runs while the hindrance
            // holds and the handle is closed before the attribute is reset.
            const vex::UniqueFileHandle held = c.Hinder();
            EXPECT_THROW(melodeck::SaveKnownExtensions(file, {L"x", L"y"}), vex::ESettingsError);
        }
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(testsupport::ReadFileBytes(file), "abc\r\n");
        // Nothing of the attempt is left beside the list.
        std::vector<std::wstring> names;
        // The directory listing shows that no temporary file was left behind by the failed save.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder.Path())))
            names.push_back(entry.path().filename().wstring());
        EXPECT_EQ(names, std::vector<std::wstring>{L"known-extensions.txt"});
    }
    // With both hindrances cleared, the same save succeeds.
    melodeck::SaveKnownExtensions(file, {L"x", L"y"});
    EXPECT_EQ(testsupport::ReadFileBytes(file), "x\r\ny\r\n");
}
