#pragma once
// Pop-up menus with items, separators, visibility and click handlers.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Component.h"

namespace ui {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner, std::wstring caption = L"", std::function<void()> onClick = {});
    std::wstring Caption; // "-" makes a separator
    bool Visible = true;
    bool Enabled = true;
    bool Default = false;
    std::function<void()> OnClick;
    void Click() {
        if (OnClick)
            OnClick();
    }
    bool IsSeparator() const { return Caption == L"-"; }
};

class TPopupMenu : public TComponent {
public:
    using TComponent::TComponent;
    TMenuItem* Add(const std::wstring& caption, std::function<void()> onClick = {});
    const std::vector<TMenuItem*>& Items() const { return FItems; }
    TMenuItem* Find(const std::wstring& caption) const;
    // The visible items, as the menu shows them.
    std::vector<std::wstring> VisibleCaptions() const;
    // Shows the menu at screen coordinates on behalf of owner and runs the chosen item.
    void Popup(int x, int y, HWND owner);
    // Raised before the menu is built, so its items can be brought up to date.
    std::function<void()> OnPopup;

private:
    std::vector<TMenuItem*> FItems;
};

} // namespace ui
