#pragma once
// Top-level windows: caption, border, client size, minimum size, placement, modal display
// with a modal result, close query and close action, and a hook for extra messages.
#include "Controls.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT,
                              mrRetry = IDRETRY, mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO, mrClose = 8;

using TMessageHook = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
struct TMessageHookList;

// Names a hook added to a form. Remove takes it out; once the form has gone it does nothing,
// so a component may remove its hook whichever of the two is freed first.
class TMessageHookToken {
public:
    TMessageHookToken() = default;
    void Remove();

private:
    friend class TForm;
    TMessageHookToken(std::weak_ptr<TMessageHookList> list, std::size_t id)
        : FList(std::move(list)), FId(id) {}
    std::weak_ptr<TMessageHookList> FList;
    std::size_t FId = 0;
};

class TForm : public TWinControl {
public:
    // A form owned by another form stays above it and centres on it.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position = TPosition::poDesigned;

    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientSize(int width, int height);
    // Outer size limits; 0 for none.
    int MinWidth = 0, MinHeight = 0;

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    // Outer bounds of the normal (restored) window, also while it is maximised or hidden.
    TRect NormalBounds() const;
    void SetNormalBounds(const TRect& bounds);
    bool AlphaBlend() const { return FAlphaBlend; }
    BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlend(bool enabled, BYTE value);

    void Show();
    void Hide();
    void Close();
    TModalResult ShowModal();
    TModalResult ModalResult = mrNone;
    bool Modal() const { return FModal; }
    HMENU SystemMenu();

    // May set the flag false to refuse the close.
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TCloseAction& action)> OnClose;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    // Sees every message first; returns true when it handled it (result in the last argument).
    // Whether a key message is one of the form's shortcuts (menus, actions); the browser
    // asks before it acts on a key itself.
    std::function<bool(UINT message, WPARAM key, LPARAM lParam)> IsShortCut;

    using TMessageHook = ui::TMessageHook;
    TMessageHook OnWindowMessage;
    // Components that need the form's messages (taskbar buttons) hook in here, after
    // OnWindowMessage; one that may be freed before the form removes its hook with the token.
    TMessageHookToken AddMessageHook(TMessageHook hook);

    TRect ClientRect() const override;

protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BoundsChanged() override;
    void VisibilityChanged() override;
    bool IsTopLevel() const override { return true; }

private:
    bool RunHooks(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void PlaceOnShow();
    HWND OwnerWindow() const;
    std::shared_ptr<TMessageHookList> FHooks;
    std::wstring FCaption;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TWindowState FPendingState = TWindowState::wsNormal;
    bool FAlphaBlend = false;
    BYTE FAlphaBlendValue = 255;
    bool FModal = false;
    bool FPlaced = false;
    bool FSyncingBounds = false;
};

} // namespace ui
