#pragma once
// One call for a message dialog over the application's active form.
#include "toolkit/DialogRules.h"
#include "ui/Dialogs.h"

#include <string>

namespace lumo {

// The toolkit's message dialog with the standard buttons; the pressed button's modal result (2
// when it was closed without one).
int QuickDialog(const std::wstring& Title, const std::wstring& Text, FXMsgButtons Buttons);

// The platform's button sets as standard button kinds.
FXMsgButtons MsgButtonsOf(ui::TMsgDlgButtons buttons) noexcept;

} // namespace lumo
