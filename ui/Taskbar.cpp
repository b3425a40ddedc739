/*
 * Implements actions and the taskbar thumbnail toolbar. The TTaskbar constructor hooks its form's
 * messages; when the registered taskbar-button message arrives, CreateToolbar makes the
 * ITaskbarList3 object, adds the buttons the first time and only updates them afterwards. Clicks
 * come back as WM_COMMAND with THBN_CLICKED in the high word and an id offset by kFirstButtonId,
 * which Click maps back to a button and its action. FButtons is the one list that Describe turns
 * into THUMBBUTTON arrays, both for adding and for updating.
 */
#include "Taskbar.h"

#include "Forms.h"

#include <shobjidl.h>

namespace ui {

TAction* TActionList::Add(const std::wstring& caption, std::function<void()> onExecute) {
    // The action is created with this list as its owner and is also kept in FActions.
    auto* action = new TAction(this);
    action->Caption = caption;
    action->OnExecute = std::move(onExecute);
    FActions.push_back(action);
    return action;
}

TTaskbar::TTaskbar(TComponent* owner, TForm& form) : TComponent(owner), FForm(form) {
    // The same string yields the same message id in every process, which is how the shell and this
    // form agree on it.
    FButtonCreatedMessage = ::RegisterWindowMessageW(L"TaskbarButtonCreated");
    // Without this an elevated process never hears of its taskbar button.
    ::ChangeWindowMessageFilterEx(FForm.Handle(), FButtonCreatedMessage, MSGFLT_ALLOW, nullptr);
    ::ChangeWindowMessageFilterEx(FForm.Handle(), WM_COMMAND, MSGFLT_ALLOW, nullptr);
    // The lambda captures this, and the token is kept in FHook so that the destructor can remove
    // the hook.
    FHook = FForm.AddMessageHook(
        [this](UINT m, WPARAM w, LPARAM l, LRESULT& r) { return HandleMessage(m, w, l, r); });
}

TTaskbar::~TTaskbar() {
    // Deleted before its form, it must not leave the form a hook into freed memory.
    FHook.Remove();
}

bool TTaskbar::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == FButtonCreatedMessage) {
        CreateToolbar();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == THBN_CLICKED) {
        const UINT id = LOWORD(wParam);
        // With three buttons, ids 0x7100 to 0x7102 are accepted and mapped to indices 0 to 2;
        // 0x7103 falls through as unhandled.
        if (id >= kFirstButtonId && id < kFirstButtonId + FButtons.size()) {
            Click(id - kFirstButtonId);
            result = 0;
            return true;
        }
    }
    // Any other message is left unhandled here.
    return false;
}

namespace {
std::vector<THUMBBUTTON> Describe(const std::vector<TThumbBarButton>& buttons) {
    std::vector<THUMBBUTTON> out(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        THUMBBUTTON& b = out[i];
        // Only the icon, tooltip and flags fields are declared valid; the bitmap fields stay
        // unset.
        b.dwMask = static_cast<THUMBBUTTONMASK>(THB_ICON | THB_TOOLTIP | THB_FLAGS);
        // The third button (i = 2) gets id 0x7102, which HandleMessage maps back to index 2.
        b.iId = TTaskbar::kFirstButtonId + static_cast<UINT>(i);
        b.hIcon = buttons[i].Icon;
        // A longer hint is cut to fit szTip and still ends in a terminator.
        lstrcpynW(b.szTip, buttons[i].Hint.c_str(), ARRAYSIZE(b.szTip));
        b.dwFlags = static_cast<THUMBBUTTONFLAGS>((buttons[i].Enabled ? THBF_ENABLED : THBF_DISABLED) |
                                                  (buttons[i].DismissOnClick ? THBF_DISMISSONCLICK : 0) |
                                                  (buttons[i].Visible ? 0 : THBF_HIDDEN));
    }
    return out;
}
} // namespace

void TTaskbar::CreateToolbar() {
    // A failed creation or HrInit drops the object, so the next taskbar-button announcement tries
    // again; CoCreateInstance needs COM initialised on this thread.
    if (!FTaskbar) {
        if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                      FTaskbar.put_void())) ||
            FAILED(FTaskbar->HrInit())) {
            FTaskbar.reset();
            return;
        }
    }
    auto described = Describe(FButtons);
    // The system takes the buttons once per window; later changes are updates.
    if (!FCreated)
        FCreated = SUCCEEDED(FTaskbar->ThumbBarAddButtons(FForm.Handle(), static_cast<UINT>(described.size()),
                                                          described.data()));
    else
        UpdateButtons();
}

void TTaskbar::UpdateButtons() {
    // Until the toolbar exists, changes live only in FButtons and are sent when CreateToolbar adds
    // them.
    if (!FCreated || !FTaskbar)
        return;
    auto described = Describe(FButtons);
    FTaskbar->ThumbBarUpdateButtons(FForm.Handle(), static_cast<UINT>(described.size()), described.data());
}

void TTaskbar::Click(std::size_t index) {
    // An index out of range, a disabled button or a button without an action does nothing.
    if (index < FButtons.size() && FButtons[index].Enabled && FButtons[index].Action)
        FButtons[index].Action->Execute();
}

} // namespace ui
