#pragma once
// What a list tells screen readers: the list itself (name, role, state, value from the control)
// with one child element per item (its text, selected and focused state, and location). The
// object keeps only a link to the list, cut when the list goes.
#include "toolkit/Lumo.Accessibility.h"
#include "ui/Layout.h"

#include <windows.h>

#include <memory>
#include <string>

namespace lumo {

// Items as a list shows them; rectangles and points in the list's client coordinates.
class IFXAccessibleItems {
public:
    virtual int AccessibleItemCount() const = 0;
    virtual std::wstring AccessibleItemName(int index) const = 0;
    virtual bool AccessibleItemSelected(int index) const = 0;
    virtual bool AccessibleItemVisible(int index) const = 0;
    // The item with the keyboard's attention, or -1.
    virtual int AccessibleCurrentItem() const = 0;
    virtual ui::TRect AccessibleItemRect(int index) const = 0;
    // Makes the item the current, selected one; false when it cannot be.
    virtual bool AccessibleSelectItem(int index) = 0;
    // The item under the point, or -1.
    virtual int AccessibleItemAt(int x, int y) const = 0;

protected:
    ~IFXAccessibleItems() = default;
};

class FXAccessibleItemsLink {
public:
    FXAccessibleItemsLink(IFXAccessibleSource* source, IFXAccessibleItems* items);
    ~FXAccessibleItemsLink();
    FXAccessibleItemsLink(const FXAccessibleItemsLink&) = delete;
    FXAccessibleItemsLink& operator=(const FXAccessibleItemsLink&) = delete;

    // The answer to WM_GETOBJECT for the client object; false for other requests.
    bool HandleGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;
    // Tells screen readers about an item (index) or the list itself (-1).
    void Notify(DWORD event, int index) const noexcept;

    struct Shared;

private:
    std::shared_ptr<Shared> FShared;
};

} // namespace lumo
