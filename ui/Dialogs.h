#pragma once
// Modal message boxes with the standard button sets and icons.
#include <string>
#include <vector>

#include "Forms.h"

namespace ui {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel, mbRetryCancel, mbAbortRetryIgnore };

// Shows the text over the active window of the program; returns the pressed button as a
// modal result (mrOk, mrYes, ...).
TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        const std::wstring& caption = L"");
void ShowMessage(const std::wstring& text);
// A message box with buttons of its own texts (a task dialog); the index of the pressed button,
// or -1 when the box was closed otherwise. Raises when the box cannot be shown.
int MessageDlgButtons(const std::wstring& text, const std::wstring& caption, TMsgDlgType type,
                      const std::vector<std::wstring>& buttons, int defaultButton = 0);

} // namespace ui
