#pragma once
// The notification-area icon: icon, hint, pop-up menu on right click, click and double-click
// events; added again when the taskbar is re-created.
#include <windows.h>

#include <functional>
#include <string>

#include "Component.h"
#include "common/WinHandles.h"
#include "Menus.h"
#include "common/WindowBase.h"

namespace ui {

class TTrayIcon : public TComponent, public vex::TWindowBase {
public:
    explicit TTrayIcon(TComponent* owner);
    ~TTrayIcon() override;

    // The icon is copied; the caller keeps its own.
    void SetIcon(HICON icon);
    HICON Icon() const { return FIcon.get(); }
    std::wstring Hint() const { return FHint; }
    void SetHint(const std::wstring& hint);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    TPopupMenu* PopupMenu = nullptr;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Whether the system accepted the icon at the last add or change.
    bool Shown() const { return FShown; }
    HWND Window() const { return FWindow; }
    // Shows the pop-up menu as a right click does.
    void ShowMenu();

private:
    LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Notify(DWORD action);
    vex::UniqueIcon FIcon; // our copy
    std::wstring FHint;
    bool FVisible = false;
    bool FShown = false;
    UINT FTaskbarCreated = 0;
};

} // namespace ui
