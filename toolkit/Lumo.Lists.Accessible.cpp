/*
 * Implements an IAccessible object for list-like controls whose items are simple elements with
 * child ids index + 1. FXAccessibleItemsLink holds a shared block of two raw pointers, the source
 * and its items. Each object it hands out on WM_GETOBJECT keeps a shared_ptr to that block. When
 * the link is destroyed it clears both pointers, so an object a client still holds answers
 * CO_E_OBJNOTCONNECTED instead of touching a dead control. The parent, and navigation away from
 * the list itself, go to the platform's standard client object for the window.
 */
#include "toolkit/Lumo.Lists.Accessible.h"

#include "common/ComPtr.h"

#include <oleacc.h>

#include <atomic>
#include <new>
#include <type_traits>

namespace lumo {

// Outlives the link while any accessible object still refers to it; null pointers mean the list is
// gone.
struct FXAccessibleItemsLink::Shared {
    IFXAccessibleSource* Source;
    IFXAccessibleItems* Items;
};

namespace {

using TShared = std::shared_ptr<FXAccessibleItemsLink::Shared>;

// Every call goes through here: no exception leaves, and a list that has gone answers "not
// connected".
template <typename F> HRESULT Guard(const TShared& link, F&& body) noexcept {
    // The connection test sits inside the try, and every exception becomes an HRESULT, because
    // none may cross the COM boundary.
    try {
        if (!link->Source || !link->Items)
            return CO_E_OBJNOTCONNECTED;
        return body(*link->Source, *link->Items);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Empty text returns S_FALSE with a null BSTR, which tells the client there is no text. A failed
// allocation returns E_OUTOFMEMORY.
HRESULT ReturnString(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnLong(long value, VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// CHILDID_SELF, an item's index + 1, or -2 for an id that names nothing.
constexpr int SelfId = -1;
constexpr int NoId = -2;
// Maps a child VARIANT to an item index. Example with 3 items: id 3 gives index 2, id 4 gives
// NoId, CHILDID_SELF gives SelfId, and a non-VT_I4 variant gives NoId.
int ItemOf(const VARIANT& child, const IFXAccessibleItems& items) {
    if (child.vt != VT_I4)
        return NoId;
    if (child.lVal == CHILDID_SELF)
        return SelfId;
    return child.lVal >= 1 && child.lVal <= items.AccessibleItemCount() ? child.lVal - 1 : NoId;
}

RECT ScreenRect(HWND window, const ui::TRect& r) {
    RECT screen{r.Left, r.Top, r.Right, r.Bottom};
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&screen), 2);
    return screen;
}

class TListAccessible final : public IAccessible {
public:
    explicit TListAccessible(TShared link) : FLink(std::move(link)) {
        // The standard object stays null when there is no window or its creation fails; parent and
        // outward navigation then answer S_FALSE.
        if (FLink->Source)
            if (HWND window = FLink->Source->AccessibleWindow())
                ::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            FStandard.put_void());
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // IDispatch is handed out as the same object, but its dispatch methods return E_NOTIMPL or
        // zero type information.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    // The object deletes itself at zero. The destructor is private, so Release is the only way to
    // free it.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --FRefs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        // The parent comes from the standard client object, which knows the window tree.
        return Guard(FLink, [&](IFXAccessibleSource&, IFXAccessibleItems&) {
            return FStandard ? FStandard->get_accParent(parent) : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return Guard(FLink, [&](IFXAccessibleSource&, IFXAccessibleItems& items) {
            *count = items.AccessibleItemCount();
            return S_OK;
        });
    }
    // Items are simple elements: they have no object of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Guard(FLink, [&](IFXAccessibleSource&, IFXAccessibleItems& items) {
            // A valid item gives S_FALSE and a null pointer, the sign of a simple element.
            // CHILDID_SELF (SelfId is negative) and unknown ids give E_INVALIDARG.
            return ItemOf(child, items) >= 0 ? S_FALSE : E_INVALIDARG;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return Text(
            child, name, [](IFXAccessibleSource& s) { return s.AccessibleName(); },
            [](IFXAccessibleItems& items, int index) { return items.AccessibleItemName(index); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // Items have no value, so asking one yields S_FALSE through ReturnString's empty-text
        // rule.
        return Text(
            child, value, [](IFXAccessibleSource& s) { return s.AccessibleValue(); },
            [](IFXAccessibleItems&, int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return Text(
            child, text, [](IFXAccessibleSource& s) { return s.AccessibleDescription(); },
            [](IFXAccessibleItems&, int) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        ::VariantInit(role);
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            // The list reports its own role; every item is a list item.
            return ReturnLong(item == SelfId ? s.AccessibleRole() : ROLE_SYSTEM_LISTITEM, role);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state)
            return E_POINTER;
        ::VariantInit(state);
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            if (item == SelfId)
                return ReturnLong(s.AccessibleState(), state);
            // Every item is selectable and focusable. "Focused" is set only for the current item
            // while the window holds keyboard focus; items the control reports as not visible are
            // marked invisible.
            long flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (items.AccessibleItemSelected(item))
                flags |= STATE_SYSTEM_SELECTED;
            if (items.AccessibleCurrentItem() == item && ::GetFocus() == s.AccessibleWindow())
                flags |= STATE_SYSTEM_FOCUSED;
            if (!items.AccessibleItemVisible(item))
                flags |= STATE_SYSTEM_INVISIBLE;
            return ReturnLong(flags, state);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help)
            *help = nullptr;
        // No help, help topic or keyboard shortcut is offered; each returns S_FALSE with nulled
        // outputs.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* keys) override {
        if (keys)
            *keys = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus)
            return E_POINTER;
        ::VariantInit(focus);
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            // Without keyboard focus the answer is S_FALSE with VT_EMPTY. With focus but no
            // current item (a negative index), the list itself is reported.
            if (::GetFocus() != s.AccessibleWindow())
                return S_FALSE;
            const int current = items.AccessibleCurrentItem();
            return ReturnLong(current >= 0 ? current + 1 : CHILDID_SELF, focus);
        });
    }
    // The current item when it is selected, else the first selected one.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection)
            return E_POINTER;
        ::VariantInit(selection);
        return Guard(FLink, [&](IFXAccessibleSource&, IFXAccessibleItems& items) -> HRESULT {
            const int current = items.AccessibleCurrentItem();
            if (current >= 0 && items.AccessibleItemSelected(current))
                return ReturnLong(current + 1, selection);
            // A linear scan, reached only when the current item is not selected.
            for (int i = 0; i < items.AccessibleItemCount(); ++i)
                if (items.AccessibleItemSelected(i))
                    return ReturnLong(i + 1, selection);
            return S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Text(
            child, action, [](IFXAccessibleSource& s) { return s.AccessibleDefaultAction(); },
            [](IFXAccessibleItems&, int) { return std::wstring(L"Select"); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            if (flags & SELFLAG_TAKEFOCUS)
                ::SetFocus(s.AccessibleWindow());
            // Both TAKESELECTION and TAKEFOCUS select the item. Other flag combinations return
            // S_FALSE, and so does SELFLAG_TAKEFOCUS not being set on the list itself.
            if (item >= 0 && (flags & (SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS)))
                return items.AccessibleSelectItem(item) ? S_OK : S_FALSE;
            return (flags & SELFLAG_TAKEFOCUS) ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            HWND window = s.AccessibleWindow();
            RECT client{};
            // If the client rectangle cannot be read, the window is taken as unusable and E_FAIL
            // is returned.
            if (!::GetClientRect(window, &client))
                return E_FAIL;
            // The list itself reports its whole client area; an item reports the rectangle the
            // control gives it. Both are converted to screen coordinates.
            const RECT r = item == SelfId
                               ? ScreenRect(window, {client.left, client.top, client.right, client.bottom})
                               : ScreenRect(window, items.AccessibleItemRect(item));
            *left = r.left;
            *top = r.top;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!end)
            return E_POINTER;
        ::VariantInit(end);
        return Guard(FLink, [&](IFXAccessibleSource&, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(start, items);
            const int count = items.AccessibleItemCount();
            if (item == NoId)
                return E_INVALIDARG;
            if (item == SelfId) {
                if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
                    return count > 0 ? ReturnLong(direction == NAVDIR_FIRSTCHILD ? 1 : count, end) : S_FALSE;
                // Other directions from the list, such as to a sibling window, go to the standard
                // object.
                return FStandard ? FStandard->accNavigate(direction, start, end) : S_FALSE;
            }
            int next = -1;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT)
                next = item + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT)
                next = item - 1;
            // Between items, next, down and right step forward; previous, up and left step back;
            // other directions leave next at -1. Example with 3 items: index 2 with NAVDIR_NEXT
            // gives 3, which is not below 3, so S_FALSE.
            return next >= 0 && next < count ? ReturnLong(next + 1, end) : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        ::VariantInit(child);
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            HWND window = s.AccessibleWindow();
            POINT p{x, y};
            ::ScreenToClient(window, &p);
            RECT client{};
            ::GetClientRect(window, &client);
            // A point outside the client area gives S_FALSE. Inside it, a point on no item is
            // reported as the list itself.
            if (!::PtInRect(&client, p))
                return S_FALSE;
            const int item = items.AccessibleItemAt(p.x, p.y);
            return ReturnLong(item >= 0 ? item + 1 : CHILDID_SELF, child);
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            if (item == SelfId)
                return s.AccessibleDoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
            return items.AccessibleSelectItem(item) ? S_OK : S_FALSE;
        });
    }
    // Names and values cannot be set through accessibility.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TListAccessible() = default;

    // Shared by the string getters: it validates the child id, then asks the list or the item for
    // the text.
    template <typename Own, typename OfItem>
    HRESULT Text(const VARIANT& child, BSTR* out, Own&& own, OfItem&& ofItem) noexcept {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Guard(FLink, [&](IFXAccessibleSource& s, IFXAccessibleItems& items) -> HRESULT {
            const int item = ItemOf(child, items);
            if (item == NoId)
                return E_INVALIDARG;
            return ReturnString(item == SelfId ? own(s) : ofItem(items, item), out);
        });
    }

    // Starts at 1, the reference HandleGetObject adopts on creation.
    std::atomic<ULONG> FRefs{1};
    TShared FLink;
    vex::TComPtr<IAccessible> FStandard;
};

} // namespace

FXAccessibleItemsLink::FXAccessibleItemsLink(IFXAccessibleSource* source, IFXAccessibleItems* items)
    : FShared(std::make_shared<Shared>(Shared{source, items})) {}

FXAccessibleItemsLink::~FXAccessibleItemsLink() {
    // Only the pointers are cleared; the shared block lives on for objects clients still hold.
    FShared->Source = nullptr;
    FShared->Items = nullptr;
}

bool FXAccessibleItemsLink::HandleGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept {
    // Only client-object requests are answered. A detached link returns false and produces no
    // object.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || !FShared->Source)
        return false;
    try {
        // Attach adopts the constructor's reference, and LresultFromObject takes its own; the
        // local one is released at scope end. A throwing new ends in the catch below.
        const auto object = vex::TComPtr<IAccessible>::Attach(new TListAccessible(FShared));
        result = ::LresultFromObject(__uuidof(IAccessible), wParam, object.get());
        return true;
    } catch (...) {
        return false;
    }
}

void FXAccessibleItemsLink::Notify(DWORD event, int index) const noexcept {
    // Silent once detached or without a window. A negative index reports the list itself;
    // otherwise the child id is index + 1.
    if (FShared->Source)
        if (HWND window = FShared->Source->AccessibleWindow())
            ::NotifyWinEvent(event, window, OBJID_CLIENT, index >= 0 ? index + 1 : CHILDID_SELF);
}

} // namespace lumo
