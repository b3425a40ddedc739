/*
 * Tests PersistFormPosition, which loads a form's bounds and window state from the Positions
 * section of an INI file when its third argument is true and saves them there when it is false.
 * Each test works in a scratch folder. NewForm gives a 600 x 400 form at 0,0, and Store writes raw
 * key=value records so that partial, off-screen and unreadable values can be tried. Forms that
 * save are destroyed in inner scopes before the file is read back or loaded into a new form.
 */
#include "settings/FormPosition.h"
#include "settings/Vex.IniSettings.h"
#include "../common/TestSupport.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace ui;
using vex::PersistFormPosition;

namespace {

// Reads one key from Positions and gives an empty string when the key is absent.
std::wstring Read(const std::wstring& file, const wchar_t* key) {
    return vex::TIniFile(file).ReadString(L"Positions", key, L"");
}

class FormPositionTest : public testing::Test {
protected:
    testsupport::ScratchFolder Folder;
    std::wstring File = Folder.File(L"form-pos.ini");
    // A designed window: 600 x 400 at the screen's top-left corner.
    std::unique_ptr<TForm> NewForm() {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 600, 400);
        return form;
    }
    // Splits content on semicolons into key=value pairs and writes each one to Positions, so
    // "Width=500;Height=350" writes Width=500 and then Height=350.
    void Store(const std::wstring& content) {
        vex::TIniFile ini(File);
        std::wstring rest = content;
        while (!rest.empty()) {
            const auto line = rest.substr(0, rest.find(L';'));
            // Removes the pair and the semicolon after it; the last pair has none. For "A=1;B=2"
            // the first pass erases 4 characters and leaves "B=2", and the second erases 3, which
            // ends the loop.
            rest.erase(0, line.size() + (line.size() < rest.size() ? 1 : 0));
            const auto eq = line.find(L'=');
            ini.WriteString(L"Positions", line.substr(0, eq), line.substr(eq + 1));
        }
    }
};

} // namespace

TEST_F(FormPositionTest, FirstStartIsCentredAtTheDesignedSize) {
    auto form = NewForm();
    PersistFormPosition(*form, File, true, true);
    EXPECT_EQ(form->Width(), 600);
    EXPECT_EQ(form->Height(), 400);
    // The form is centred on the screen: a 1920 x 1080 screen gives Left (1920-600)/2 = 660 and
    // Top (1080-400)/2 = 340.
    EXPECT_EQ(form->Left(), (::GetSystemMetrics(SM_CXSCREEN) - 600) / 2);
    EXPECT_EQ(form->Top(), (::GetSystemMetrics(SM_CYSCREEN) - 400) / 2);
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
}

TEST_F(FormPositionTest, MaximisedRoundTrip) {
    {
        auto form = NewForm();
        form->SetBounds(120, 90, 700, 450);
        form->Show();
        form->SetWindowState(TWindowState::wsMaximized);
        // Waits until the form reports the maximised state before saving it.
        EXPECT_TRUE(uitest::PumpUntil([&] { return form->WindowState() == TWindowState::wsMaximized; }));
        PersistFormPosition(*form, File, false, true);
    }
    // State 2 marks the form as maximised, while Left and Width keep the normal bounds it had
    // before maximising.
    EXPECT_EQ(Read(File, L"State"), L"2");
    EXPECT_EQ(Read(File, L"Left"), L"120");
    EXPECT_EQ(Read(File, L"Width"), L"700");

    auto form = NewForm();
    PersistFormPosition(*form, File, true, true);
    form->Show();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    form->SetWindowState(TWindowState::wsNormal);
    // Going back to normal shows the bounds that were loaded together with the maximised state.
    EXPECT_EQ(form->BoundsRect(), Bounds(120, 90, 700, 450));
}

TEST_F(FormPositionTest, MinimisedAndHiddenWindowsAreStoredAndReopenNormal) {
    {
        auto form = NewForm();
        form->SetBounds(50, 60, 640, 480);
        form->Show();
        form->SetWindowState(TWindowState::wsMinimized);
        EXPECT_TRUE(uitest::PumpUntil([&] { return form->WindowState() == TWindowState::wsMinimized; }));
        PersistFormPosition(*form, File, false, false);
        EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized); // put back when not closing
        EXPECT_FALSE(form->AlphaBlend());
    }
    // State 1 records the minimised form, yet loading that record gives a normal window at the
    // stored bounds.
    EXPECT_EQ(Read(File, L"State"), L"1");
    EXPECT_EQ(Read(File, L"Top"), L"60");
    auto form = NewForm();
    PersistFormPosition(*form, File, true, true);
    form->Show();
    EXPECT_EQ(form->WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(form->BoundsRect(), Bounds(50, 60, 640, 480));

    // In the tray: hidden, and stored as it is.
    form->SetBounds(70, 80, 500, 300);
    // A hidden form is saved with State 0 and its current bounds.
    form->Hide();
    PersistFormPosition(*form, File, false, true);
    EXPECT_EQ(Read(File, L"State"), L"0");
    EXPECT_EQ(Read(File, L"Left"), L"70");
    EXPECT_EQ(Read(File, L"Height"), L"300");
}

TEST_F(FormPositionTest, PartialAndOffScreenRecords) {
    Store(L"Width=500;Height=350");
    auto form = NewForm();
    PersistFormPosition(*form, File, true, true);
    // With no Left or Top stored, only the size is taken from the file.
    EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 500, 350)); // designed position kept

    // A record far outside every monitor makes the loader move the form onto the primary monitor's
    // work area.
    Store(L"Left=9000;Top=-7000;Width=800;Height=600;State=0");
    auto lost = NewForm();
    PersistFormPosition(*lost, File, true, true);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    // The work area excludes the taskbar, so the expected position is computed from it and not
    // from the full screen.
    const RECT& work = info.rcWork;
    // The width is clamped to the work area and the form is centred in it: a 1920 x 1040 work area
    // at 0,0 keeps the width of 800 and gives Left (1920-800)/2 = 560.
    EXPECT_EQ(lost->Width(), std::min<LONG>(800, work.right - work.left));
    EXPECT_EQ(lost->Left(), work.left + (work.right - work.left - lost->Width()) / 2);
    EXPECT_EQ(lost->Top(), work.top + (work.bottom - work.top - lost->Height()) / 2);

    Store(L"Left=abc;Top=0x20;Width=640;Height=480");
    auto odd = NewForm();
    PersistFormPosition(*odd, File, true, true);
    EXPECT_EQ(odd->Left(), 0); // unreadable keeps the current value
    // "0x20" is read as hexadecimal, which gives 32.
    EXPECT_EQ(odd->Top(), 32);
}
