#include "Dialogs.h"

#include "Application.h"

namespace ui {

TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        const std::wstring& caption) {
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
    default:
        flags |= MB_OK;
        break;
    }
    HWND owner = ::GetActiveWindow();
    if (!owner && Application().MainForm() && Application().MainForm()->Visible())
        owner = Application().MainForm()->Handle();
    const std::wstring title = caption.empty() ? Application().Title : caption;
    return ::MessageBoxW(owner, text.c_str(), title.c_str(), flags);
}

void ShowMessage(const std::wstring& text) {
    MessageDlg(text, TMsgDlgType::mtCustom, TMsgDlgButtons::mbOK);
}

} // namespace ui
