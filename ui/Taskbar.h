#pragma once
// Actions, and the taskbar thumbnail toolbar whose buttons run them. The buttons' state lives
// here, so it is the same whether or not the system shows a thumbnail toolbar.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "Forms.h"
#include "common/ComPtr.h"

#include <shobjidl.h>

namespace ui {

class TAction : public TComponent {
public:
    using TComponent::TComponent;
    std::wstring Caption;
    std::function<void()> OnExecute;
    bool Execute() {
        if (!OnExecute)
            return false;
        OnExecute();
        return true;
    }
};

class TActionList : public TComponent {
public:
    using TComponent::TComponent;
    TAction* Add(const std::wstring& caption, std::function<void()> onExecute);
    const std::vector<TAction*>& Actions() const { return FActions; }

private:
    std::vector<TAction*> FActions;
};

struct TThumbBarButton {
    HICON Icon = nullptr; // not owned
    std::wstring Hint;
    bool Enabled = true;
    bool Visible = true;
    bool DismissOnClick = false;
    TAction* Action = nullptr;
};

class TTaskbar : public TComponent {
public:
    // Attaches to the form's messages; the toolbar is created when the system announces the
    // taskbar button.
    TTaskbar(TComponent* owner, TForm& form);
    ~TTaskbar() override;

    std::vector<TThumbBarButton>& Buttons() { return FButtons; }
    // Sends the buttons' current state to the system (once the toolbar exists).
    void UpdateButtons();
    // Runs the action of button index, as a click on it does.
    void Click(std::size_t index);
    // Button ids in WM_COMMAND start here.
    static constexpr UINT kFirstButtonId = 0x7100;

private:
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void CreateToolbar();
    TForm& FForm;
    TMessageHookToken FHook;
    std::vector<TThumbBarButton> FButtons;
    vex::TComPtr<ITaskbarList3> FTaskbar;
    bool FCreated = false;
    UINT FButtonCreatedMessage = 0;
};

} // namespace ui
