#pragma once
// Modal message boxes with the standard button sets and icons.
#include <string>

#include "Forms.h"

namespace ui {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgButtons { mbOK, mbOKCancel, mbYesNo, mbYesNoCancel, mbRetryCancel, mbAbortRetryIgnore };

// Shows the text over the active window of the program; returns the pressed button as a
// modal result (mrOk, mrYes, ...).
TModalResult MessageDlg(const std::wstring& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        const std::wstring& caption = L"");
void ShowMessage(const std::wstring& text);

} // namespace ui
