/*
 * Checks the keyboard handling and screen-reader data of the toolkit's buttons, check box,
 * progress bar, text box and icon view on a shown form. KeyboardForm builds one check box and then
 * three buttons, counting each button's clicks in its own field, and leaves the focus on the form
 * itself so the first Tab lands on the check box. Keys go through PressKey and KeyDownOnly, which
 * post to whichever window has the focus and wait until the key has been handled, so each
 * assertion sees its full effect. The accessibility test reads each control's client object
 * through ReadAccessible.
 */
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.CheckBox.h"
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.Progress.h"
#include "toolkit/Lumo.TextBox.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace lumo;
using controlstest::FormFixture;
using controlstest::KeyDownOnly;
using controlstest::PressKey;
using controlstest::ReadAccessible;

namespace {

// The tests rely on Tab going from the form to the check box and then to Next, and Shift+Tab going
// back from Next to the box.
struct KeyboardForm : FormFixture {
    FXCheckBox* Box;
    FXButton* Next;
    FXButton* Close;
    FXButton* Stop;
    // Bound by reference into the buttons' OnClick handlers, so a click shows up as a changed
    // field.
    int NextClicks = 0, CloseClicks = 0, StopClicks = 0;

    KeyboardForm() {
        Box = new FXCheckBox(&Form);
        Box->SetBounds(10, 10, 260, 30);
        Box->SetText(L"Remove leftover program data");
        Box->SetParent(&Form);
        Next = AddButton(L"Next", 60, NextClicks);
        Close = AddButton(L"Close", 110, CloseClicks);
        // Close becomes the default button: Enter pressed while the form itself has the focus
        // clicks it.
        Close->SetDefault(true);
        Stop = AddButton(L"Stop", 160, StopClicks);
        // Stop becomes the cancel button, which Esc clicks.
        Stop->SetCancel(true);
        ::SetFocus(Form.Handle());
    }
    // Places a 140×35 button at x 10 and the given top, so the buttons stack at 60, 110 and 160
    // below the 30-high check box.
    FXButton* AddButton(const wchar_t* text, int top, int& clicks) {
        auto* button = new FXButton(&Form);
        button->SetBounds(10, top, 140, 35);
        button->SetText(text);
        button->SetParent(&Form);
        // Captures the counter by reference, so each click lands in the field passed for this
        // button.
        button->OnClick = [&clicks] { ++clicks; };
        return button;
    }
};

} // namespace

TEST(ControlsKeyboard, TabSpaceAndEnter) {
    KeyboardForm f;
    PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), f.Box->Handle());
    EXPECT_TRUE(f.Box->HasEnteredTab()); // the focus ring is due

    // Two presses return the box to Unchecked, which shows that Space toggles rather than only
    // sets.
    PressKey(VK_SPACE);
    EXPECT_EQ(f.Box->State(), FXCheckBoxState::Checked);
    PressKey(VK_SPACE);
    EXPECT_EQ(f.Box->State(), FXCheckBoxState::Unchecked);
    // Enter toggles the focused box too, instead of pressing the default button.
    PressKey(VK_RETURN);
    EXPECT_EQ(f.Box->State(), FXCheckBoxState::Checked);
    // The box used the Enter itself, so the default button was not clicked.
    EXPECT_EQ(f.CloseClicks, 0);

    PressKey(VK_TAB);
    ASSERT_EQ(::GetFocus(), f.Next->Handle());
    EXPECT_TRUE(f.Next->HasEnteredTab());
    // On a focused button, Enter clicks that button and not the default Close.
    PressKey(VK_RETURN);
    EXPECT_EQ(f.NextClicks, 1);
    EXPECT_EQ(f.CloseClicks, 0);
    PressKey(VK_SPACE);
    EXPECT_EQ(f.NextClicks, 2);
    // After a full down and up, the button is back to no interaction state.
    EXPECT_EQ(f.Next->InteractionState(), FXControlState::None);
    // Held down while the focus moves away (a dialog the click opened takes it): not left pressed.
    KeyDownOnly(VK_SPACE);
    // Key down alone leaves Next showing Press until the key is released or the focus goes.
    EXPECT_EQ(f.Next->InteractionState(), FXControlState::Press);
    ::SetFocus(f.Box->Handle());
    EXPECT_EQ(f.Next->InteractionState(), FXControlState::None);
    ::SetFocus(f.Next->Handle());

    // Shift+Tab goes back.
    BYTE keys[256]{};
    ::GetKeyboardState(keys);
    // 0x80 is the bit that marks a key as down in the keyboard-state table, so the Tab that
    // follows is read as Shift+Tab.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    PressKey(VK_TAB);
    // Cleared straight away so that later keys on this thread are not shifted.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    EXPECT_EQ(::GetFocus(), f.Box->Handle());
}

TEST(ControlsKeyboard, DefaultAndCancelButtonsAnswerEnterAndEsc) {
    KeyboardForm f;
    // No button has the focus, so Enter and Esc reach the default and cancel buttons.
    ASSERT_EQ(::GetFocus(), f.Form.Handle());
    PressKey(VK_RETURN);
    EXPECT_EQ(f.CloseClicks, 1);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(f.StopClicks, 1);
    EXPECT_EQ(f.NextClicks, 0);

    // A disabled default button is not pressed.
    f.Close->SetEnabled(false);
    // The click count stays at 1.
    PressKey(VK_RETURN);
    EXPECT_EQ(f.CloseClicks, 1);
}

TEST(ControlsAccessibility, NameRoleStateAndValue) {
    FormFixture f;
    auto* button = new FXButton(&f.Form);
    button->SetText(L"Uninstall");
    button->SetParent(&f.Form);
    auto* toggle = new FXButton(&f.Form);
    toggle->SetButtonKind(FXButtonKind::Toggle);
    toggle->SetText(L"Pin");
    toggle->SetParent(&f.Form);
    auto* box = new FXCheckBox(&f.Form);
    box->SetText(L"Remove leftover program data");
    box->SetParent(&f.Form);
    auto* bar = new FXProgress(&f.Form);
    bar->Animations = false;
    bar->SetParent(&f.Form);
    auto* label = new FXTextBox(&f.Form);
    label->SetText(L"| Prepare");
    label->SetParent(&f.Form);
    auto* icon = new FXIconView(&f.Form);
    icon->AccessibleText = L"Information";
    icon->SetParent(&f.Form);

    auto r = ReadAccessible(button->Handle());
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.Name, L"Uninstall");
    EXPECT_EQ(r.Role, ROLE_SYSTEM_PUSHBUTTON);
    // Only the focusable bit is compared. Other bits depend on where the focus is.
    EXPECT_EQ(r.State & STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_FOCUSABLE);
    EXPECT_EQ(r.DefaultAction, L"Press");
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    // The default action of a push button runs its OnClick, just as a click does.
    EXPECT_TRUE(controlstest::DoAccessibleDefaultAction(button->Handle()));
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);
    EXPECT_EQ(ReadAccessible(button->Handle()).State & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);

    EXPECT_EQ(ReadAccessible(toggle->Handle()).State & STATE_SYSTEM_PRESSED, 0);
    // Clicking a toggle button latches it, which the client object reports as pressed.
    toggle->Click();
    EXPECT_EQ(ReadAccessible(toggle->Handle()).State & STATE_SYSTEM_PRESSED, STATE_SYSTEM_PRESSED);

    r = ReadAccessible(box->Handle());
    EXPECT_EQ(r.Name, L"Remove leftover program data");
    EXPECT_EQ(r.Role, ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(r.State & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED), 0);
    box->SetChecked(true);
    EXPECT_EQ(ReadAccessible(box->Handle()).State & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
    box->SetState(FXCheckBoxState::Grayed);
    EXPECT_EQ(ReadAccessible(box->Handle()).State & STATE_SYSTEM_MIXED, STATE_SYSTEM_MIXED);
    EXPECT_TRUE(controlstest::DoAccessibleDefaultAction(box->Handle()));
    // From Grayed, the box's default action leaves it Unchecked.
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked);

    bar->SetValue(42);
    r = ReadAccessible(bar->Handle());
    EXPECT_EQ(r.Role, ROLE_SYSTEM_PROGRESSBAR);
    // The value is read as percent text, so 42 becomes "42%".
    EXPECT_EQ(r.Value, L"42%");
    EXPECT_EQ(r.State & STATE_SYSTEM_READONLY, STATE_SYSTEM_READONLY);
    // In the Normal kind the bar is neither focusable nor busy.
    EXPECT_EQ(r.State & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_BUSY), 0);
    bar->SetProgressKind(FXProgressKind::Intermediate);
    EXPECT_EQ(ReadAccessible(bar->Handle()).State & STATE_SYSTEM_BUSY, STATE_SYSTEM_BUSY);
    // The bar is put back to Normal after the busy check.
    bar->SetProgressKind(FXProgressKind::Normal);

    r = ReadAccessible(label->Handle());
    EXPECT_EQ(r.Role, ROLE_SYSTEM_STATICTEXT);
    // The name is the box's text as it stands, including its leading bar character.
    EXPECT_EQ(r.Name, L"| Prepare");

    r = ReadAccessible(icon->Handle());
    EXPECT_EQ(r.Role, ROLE_SYSTEM_GRAPHIC);
    // An icon has no text of its own, so its name comes from AccessibleText.
    EXPECT_EQ(r.Name, L"Information");
}
