#pragma once
// What a drawn control tells screen readers: its window answers WM_GETOBJECT for its client
// area with an accessible object whose name, role, state, value and location come from the
// control. The object only keeps a link to the control, cut when the control goes, so a
// screen reader that holds it longer gets "not connected" instead of a freed control.
#include <windows.h>

#include <memory>
#include <string>

namespace lumo {

// Implemented by the control base; role and state are the MSAA ROLE_SYSTEM_* / STATE_SYSTEM_*.
class IFXAccessibleSource {
public:
    virtual std::wstring AccessibleName() const = 0;
    virtual long AccessibleRole() const = 0;
    virtual long AccessibleState() const = 0;
    virtual std::wstring AccessibleValue() const = 0;
    virtual std::wstring AccessibleDescription() const = 0;
    virtual std::wstring AccessibleDefaultAction() const = 0;
    // True when the control did its default action (a button's click).
    virtual bool AccessibleDoDefaultAction() = 0;
    virtual HWND AccessibleWindow() const = 0;

protected:
    ~IFXAccessibleSource() = default;
};

// Held by the control; cut in its destructor.
class FXAccessibleLink {
public:
    explicit FXAccessibleLink(IFXAccessibleSource* source);
    ~FXAccessibleLink();
    FXAccessibleLink(const FXAccessibleLink&) = delete;
    FXAccessibleLink& operator=(const FXAccessibleLink&) = delete;

    // The answer to WM_GETOBJECT; false when the request is not for the client object (leave it
    // to the default handling).
    bool HandleGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;
    // Tells screen readers that the name, state or value changed (no-op without a window).
    void NotifyChange(DWORD event) const noexcept;

    struct Shared;

private:
    std::shared_ptr<Shared> FShared;
};

} // namespace lumo
