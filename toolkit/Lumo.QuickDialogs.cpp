/*
 * Shows a modal dialog with a title, a text and a set of buttons, and returns the result of
 * Execute. The dialog is owned by the active visible form when there is one. MsgButtonsOf turns
 * the standard button sets into lists of single buttons.
 */
#include "Lumo.QuickDialogs.h"

#include "toolkit/Lumo.Dialogs.h"
#include "ui/Application.h"

namespace lumo {
namespace {

// The application's active visible form: among the forms the application knows, the one whose
// window is the active window.
ui::TForm* ActiveVisibleForm() {
    const HWND active = ::GetActiveWindow();
    // nullptr when no window is active or the active window is not a form.
    auto* form = active ? dynamic_cast<ui::TForm*>(ui::TWinControl::FromHandle(active)) : nullptr;
    return form && form->Visible() ? form : nullptr;
}

} // namespace

int QuickDialog(const std::wstring& Title, const std::wstring& Text, FXMsgButtons Buttons) {
    // The owner may be nullptr; the unique_ptr destroys the dialog once Execute returns.
    const auto dialog = std::make_unique<FXModalDialog>(ActiveVisibleForm());
    dialog->Title = Title;
    dialog->Text = Text;
    dialog->Buttons = Buttons;
    return dialog->Execute();
}

FXMsgButtons MsgButtonsOf(ui::TMsgDlgButtons buttons) noexcept {
    using enum FXMsgButton;
    switch (buttons) {
    case ui::TMsgDlgButtons::mbOKCancel:
        return {mbOK, mbCancel};
    case ui::TMsgDlgButtons::mbYesNo:
        return {mbYes, mbNo};
    case ui::TMsgDlgButtons::mbYesNoCancel:
        return {mbYes, mbNo, mbCancel};
    case ui::TMsgDlgButtons::mbRetryCancel:
        return {mbRetry, mbCancel};
    case ui::TMsgDlgButtons::mbAbortRetryIgnore:
        return {mbAbort, mbRetry, mbIgnore};
    // Any other set, mbOK included, becomes OK alone.
    default:
        return {mbOK};
    }
}

} // namespace lumo
