/*
 * Wraps the Windows message box and task dialog so callers pass the enums from Dialogs.h and get
 * back a modal result or a button index. Both dialogs take their parent from DialogOwner: the
 * thread's active window, else the main form when it is visible. MessageDlg turns type and buttons
 * into MB_ flags and returns MessageBoxW's result unchanged. MessageDlgButtons gives each caller
 * text its own task dialog button id and maps the pressed id back to a position in the list.
 */
#include "Dialogs.h"

#include "Application.h"

#include <commctrl.h>

#include <stdexcept>

namespace ui {

namespace {

// GetActiveWindow yields null while the program is not active, so the visible main form is used
// then; with neither, the box has no owner.
HWND DialogOwner() {
    HWND owner = ::GetActiveWindow();
    if (!owner && Application().MainForm() && Application().MainForm()->Visible())
        owner = Application().MainForm()->Handle();
    return owner;
}

} // namespace

TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        const std::wstring& caption) {
    // MB_TASKMODAL disables the thread's other top-level windows while the box is up, even when no
    // owner was found.
    UINT flags = MB_TASKMODAL;
    switch (type) {
    case TMsgDlgType::mtWarning:
        flags |= MB_ICONWARNING;
        break;
    case TMsgDlgType::mtError:
        flags |= MB_ICONERROR;
        break;
    case TMsgDlgType::mtInformation:
        flags |= MB_ICONINFORMATION;
        break;
    case TMsgDlgType::mtConfirmation:
        flags |= MB_ICONQUESTION;
        break;
    // mtCustom adds no icon.
    default:
        break;
    }
    switch (buttons) {
    case TMsgDlgButtons::mbOKCancel:
        flags |= MB_OKCANCEL;
        break;
    case TMsgDlgButtons::mbYesNo:
        flags |= MB_YESNO;
        break;
    case TMsgDlgButtons::mbYesNoCancel:
        flags |= MB_YESNOCANCEL;
        break;
    case TMsgDlgButtons::mbRetryCancel:
        flags |= MB_RETRYCANCEL;
        break;
    case TMsgDlgButtons::mbAbortRetryIgnore:
        flags |= MB_ABORTRETRYIGNORE;
        break;
    // mbOK and any other value give a single OK button.
    default:
        flags |= MB_OK;
        break;
    }
    const HWND owner = DialogOwner();
    const std::wstring title = caption.empty() ? Application().Title : caption;
    // MessageBoxW returns IDOK, IDYES and so on, which are the values of mrOk, mrYes, so no
    // mapping is needed.
    return ::MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

int MessageDlgButtons(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                      const std::vector<std::wstring>& buttons, int defaultButton) {
    // Ids start at 100, clear of the predefined ids such as IDCANCEL (2), which the dialog returns
    // when it is cancelled with Escape or the close button.
    constexpr int FirstId = 100;
    std::vector<TASKDIALOG_BUTTON> items;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        items.push_back({FirstId + static_cast<int>(i), buttons[i].c_str()});
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = DialogOwner();
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = caption.c_str();
    config.pszContent = text.c_str();
    config.pButtons = items.data();
    config.cButtons = static_cast<UINT>(items.size());
    // defaultButton is a list position: 0 selects id 100, the first button; 2 selects id 102.
    config.nDefaultButton = FirstId + defaultButton;
    switch (type) {
    case TMsgDlgType::mtWarning:
        config.pszMainIcon = TD_WARNING_ICON;
        break;
    case TMsgDlgType::mtError:
        config.pszMainIcon = TD_ERROR_ICON;
        break;
    case TMsgDlgType::mtInformation:
    // The task dialog offers no question icon, so confirmations share the information icon.
    case TMsgDlgType::mtConfirmation:
        config.pszMainIcon = TD_INFORMATION_ICON;
        break;
    default:
        break;
    }
    int pressed = 0;
    const HRESULT hr = ::TaskDialogIndirect(&config, &pressed, nullptr, nullptr);
    if (FAILED(hr))
        throw std::runtime_error("The message box could not be shown.");
    const int index = pressed - FirstId;
    // Pressing the third button gives 102 - 100 = 2; cancelling gives IDCANCEL, 2 - 100 = -98,
    // which falls outside the range and becomes -1.
    return index >= 0 && index < static_cast<int>(buttons.size()) ? index : -1;
}

// Has no icon and one OK button, and takes the application title as its caption.
void ShowMessage(const std::wstring& text) {
    MessageDlg(text, TMsgDlgType::mtCustom, TMsgDlgButtons::mbOK);
}

} // namespace ui
