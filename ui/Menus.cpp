/*
 * Builds a Windows pop-up menu from the item list on each Popup call, shows it and runs the chosen
 * item's handler. Items are created with the menu as their component owner. FItems keeps them in
 * the order added, and that order also gives each item its command id.
 */
#include "Menus.h"

#include "common/WinHandles.h"

namespace ui {

TMenuItem::TMenuItem(TComponent* owner, std::wstring caption, std::function<void()> onClick)
    : TComponent(owner), Caption(std::move(caption)), OnClick(std::move(onClick)) {}

TMenuItem* TPopupMenu::Add(const std::wstring& caption, std::function<void()> onClick) {
    auto* item = new TMenuItem(this, caption, std::move(onClick));
    FItems.push_back(item);
    return item;
}

// Returns the first item whose caption matches exactly, letter case included, or nullptr when none
// does.
TMenuItem* TPopupMenu::Find(const std::wstring& caption) const {
    for (TMenuItem* item : FItems)
        if (item->Caption == caption)
            return item;
    return nullptr;
}

std::vector<std::wstring> TPopupMenu::VisibleCaptions() const {
    std::vector<std::wstring> captions;
    for (const TMenuItem* item : FItems)
        if (item->Visible)
            captions.push_back(item->Caption);
    return captions;
}

void TPopupMenu::Popup(int x, int y, HWND owner) {
    if (OnPopup)
        OnPopup();
    vex::UniqueMenu owned(::CreatePopupMenu());
    const HMENU menu = owned.get();
    // Each command id is the item's position plus one, counted over hidden items too, so the
    // result maps straight back to FItems. Id 0 stays free because tracking returns 0 when nothing
    // is chosen.
    UINT id = 1;
    for (const TMenuItem* item : FItems) {
        if (item->Visible) {
            if (item->IsSeparator())
                ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            else
                ::AppendMenuW(menu, MF_STRING | (item->Enabled ? 0 : MF_GRAYED), id, item->Caption.c_str());
            if (item->Default)
                ::SetMenuDefaultItem(menu, id, FALSE);
        }
        ++id;
    }
    // Without the foreground the menu would not close on a click elsewhere.
    ::SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, and
    // TPM_NONOTIFY keeps notification messages from reaching the owner.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, owner, nullptr));
    ::PostMessageW(owner, WM_NULL, 0, 0);
    owned.reset(); // gone before the item runs, whatever the item does
    // Id 0 (cancelled) and anything outside the list run nothing.
    if (chosen >= 1 && chosen <= FItems.size())
        FItems[chosen - 1]->Click();
}

} // namespace ui
