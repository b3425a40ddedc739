/*
 * Exposes a toolkit control to screen readers through IAccessible. A control owns an
 * FXAccessibleLink, and on each client-object request HandleGetObject hands out a new TAccessible
 * that shares the link's Shared block. The control itself answers name, value, description, role,
 * state and default action. Parent, children, navigation and any child id go to the system's
 * standard object of the same window. COM clients can keep a TAccessible after the control is
 * gone, so the link's destructor clears Source and every later call reports the object as
 * disconnected.
 */
#include "toolkit/Lumo.Accessibility.h"

#include "common/ComPtr.h"

#include <oleacc.h>

#include <atomic>
#include <exception>
#include <type_traits>

namespace lumo {

// Shared by the link and every TAccessible it created, so it lives as long as the longest-lived of
// them.
struct FXAccessibleLink::Shared {
    // Not owned; null once the link is destroyed.
    IFXAccessibleSource* Source;
};

namespace {

// Every call goes through here: no exception leaves for the caller, and a control that has gone
// answers "not connected".
template <typename F>
HRESULT Guard(const std::shared_ptr<FXAccessibleLink::Shared>& link, F&& body) noexcept {
    try {
        // Checked on every call rather than once, because the link may be destroyed between calls.
        if (!link->Source)
            return CO_E_OBJNOTCONNECTED;
        // Exceptions from the body are caught here so none crosses a COM method.
        return body(*link->Source);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT ReturnString(const std::wstring& text, BSTR* out) {
    // On success the caller owns the BSTR and frees it with SysFreeString.
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // An empty string is reported as S_FALSE with a null BSTR, not an empty BSTR.
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool IsSelf(const VARIANT& child) {
    // Any other variant type or id counts as a child, which the control does not answer itself.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// IIDs of this interface are taken with __uuidof: mingw's import library resolves IID_IAccessible
// to a thunk of oleacc.dll, not to the GUID.

// The client object of one control window. Parent, navigation and hit testing come from the
// system's standard object of the same window where the system has one.
class TAccessible final : public IAccessible {
public:
    explicit TAccessible(std::shared_ptr<FXAccessibleLink::Shared> link) : FLink(std::move(link)) {
        // FStandard stays null when the source is gone, has no window or the system creates no
        // standard object; the methods then use their fallbacks.
        if (FLink->Source)
            if (HWND window = FLink->Source->AccessibleWindow())
                ::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            FStandard.put_void());
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        // IAccessible derives from IDispatch, so one pointer answers all three interfaces.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is atomic so AddRef and Release on different threads do not race.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --FRefs;
        // The private destructor makes Release the only way to destroy the object.
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: screen readers use the IAccessible methods directly.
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

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        // The out value is cleared before Guard runs, so it is null whenever the call fails.
        // Without a standard object the control reports no parent.
        return Guard(FLink, [&](IFXAccessibleSource&) {
            return FStandard ? FStandard->get_accParent(parent) : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return Guard(FLink, [&](IFXAccessibleSource&) {
            // Without a standard object the control has no children.
            return FStandard ? FStandard->get_accChildCount(count) : S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Guard(FLink, [&](IFXAccessibleSource&) {
            // Without a standard object no child id is valid.
            return FStandard ? FStandard->get_accChild(child, out) : E_INVALIDARG;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Each property below goes through Self: the control's own answer for CHILDID_SELF, the
        // standard object's for anything else.
        return Self(
            child, name, [&](IFXAccessibleSource& s) { return ReturnString(s.AccessibleName(), name); },
            [&] { return FStandard->get_accName(child, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return Self(
            child, value, [&](IFXAccessibleSource& s) { return ReturnString(s.AccessibleValue(), value); },
            [&] { return FStandard->get_accValue(child, value); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return Self(
            child, text,
            [&](IFXAccessibleSource& s) { return ReturnString(s.AccessibleDescription(), text); },
            [&] { return FStandard->get_accDescription(child, text); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // Role and state are returned as VT_I4 through Long.
        return Self(
            child, role, [&](IFXAccessibleSource& s) { return Long(s.AccessibleRole(), role); },
            [&] { return FStandard->get_accRole(child, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return Self(
            child, state, [&](IFXAccessibleSource& s) { return Long(s.AccessibleState(), state); },
            [&] { return FStandard->get_accState(child, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        // Help, help topic and keyboard shortcut are not provided: the outs are cleared and
        // S_FALSE says there is nothing.
        if (help)
            *help = nullptr;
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
        return Guard(FLink, [&](IFXAccessibleSource& s) {
            // Only the control's own window counts as focused; focus anywhere else gives S_FALSE
            // with an empty VARIANT.
            if (::GetFocus() != s.AccessibleWindow())
                return S_FALSE;
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection)
            return E_POINTER;
        ::VariantInit(selection);
        // No selection is ever reported.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return Self(
            child, action,
            [&](IFXAccessibleSource& s) { return ReturnString(s.AccessibleDefaultAction(), action); },
            [&] { return FStandard->get_accDefaultAction(child, action); });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return Guard(FLink, [&](IFXAccessibleSource& s) -> HRESULT {
            if (!IsSelf(child))
                return E_INVALIDARG;
            // Only taking focus is honoured; other selection flags give S_FALSE and change
            // nothing.
            if (flags & SELFLAG_TAKEFOCUS) {
                ::SetFocus(s.AccessibleWindow());
                return S_OK;
            }
            return S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        return Guard(FLink, [&](IFXAccessibleSource& s) -> HRESULT {
            if (!IsSelf(child))
                return E_INVALIDARG;
            // The client rectangle's two corners are mapped to screen coordinates, giving the
            // control's on-screen left, top, width and height.
            RECT r{};
            // On failure the outs stay 0.
            if (!::GetClientRect(s.AccessibleWindow(), &r))
                return E_FAIL;
            ::MapWindowPoints(s.AccessibleWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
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
        return Guard(FLink, [&](IFXAccessibleSource&) {
            // Navigation is left entirely to the standard object.
            return FStandard ? FStandard->accNavigate(direction, start, end) : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child)
            return E_POINTER;
        ::VariantInit(child);
        return Guard(FLink, [&](IFXAccessibleSource& s) -> HRESULT {
            RECT r{};
            ::GetClientRect(s.AccessibleWindow(), &r);
            ::MapWindowPoints(s.AccessibleWindow(), nullptr, reinterpret_cast<POINT*>(&r), 2);
            // Right and bottom edges are exclusive, so a point at x == r.right misses.
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
                return S_FALSE;
            child->vt = VT_I4;
            child->lVal = CHILDID_SELF;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Guard(FLink, [&](IFXAccessibleSource& s) -> HRESULT {
            if (!IsSelf(child))
                return E_INVALIDARG;
            // A source with no default action returns false, reported as DISP_E_MEMBERNOTFOUND.
            return s.AccessibleDoDefaultAction() ? S_OK : DISP_E_MEMBERNOTFOUND;
        });
    }
    // Name and value cannot be set through this object.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~TAccessible() = default;

    // Self has already checked that out is not null.
    static HRESULT Long(long value, VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = value;
        return S_OK;
    }
    // Our own answer for the control itself; a child id goes to the standard object.
    template <typename Out, typename Own, typename Other>
    HRESULT Self(const VARIANT& child, Out* out, Own&& own, Other&& other) noexcept {
        if (!out)
            return E_POINTER;
        // A VARIANT out is cleared with VariantInit and a pointer out such as a BSTR is set to
        // null, so a failed call leaves nothing to free.
        if constexpr (std::is_same_v<Out, VARIANT>)
            ::VariantInit(out);
        else
            *out = nullptr;
        return Guard(FLink, [&](IFXAccessibleSource& s) -> HRESULT {
            if (IsSelf(child))
                return own(s);
            // A child id without a standard object is invalid.
            return FStandard ? other() : E_INVALIDARG;
        });
    }

    // Starts at 1, so the creator holds the first reference.
    std::atomic<ULONG> FRefs{1};
    std::shared_ptr<FXAccessibleLink::Shared> FLink;
    // The system's standard object for the window, or null.
    vex::TComPtr<IAccessible> FStandard;
};

} // namespace

FXAccessibleLink::FXAccessibleLink(IFXAccessibleSource* source)
    : FShared(std::make_shared<Shared>(Shared{source})) {}

FXAccessibleLink::~FXAccessibleLink() {
    // Clears Source rather than freeing the block, which outstanding TAccessible objects still
    // share; they then answer CO_E_OBJNOTCONNECTED.
    FShared->Source = nullptr;
}

bool FXAccessibleLink::HandleGetObject(WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept {
    // Only client-object requests are answered, and only while the source exists. Both sides are
    // compared as 32-bit LONG, so only the low 32 bits of lParam count.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || !FShared->Source)
        return false;
    try {
        // Attach takes the initial reference, which is released when object leaves scope;
        // LresultFromObject has taken its own reference by then.
        const auto object = vex::TComPtr<IAccessible>::Attach(new TAccessible(FShared));
        result = ::LresultFromObject(__uuidof(IAccessible), wParam, object.get());
        return true;
    } catch (...) {
        // An exception from new or the constructor gives false instead of leaving this noexcept
        // function.
        return false;
    }
}

void FXAccessibleLink::NotifyChange(DWORD event) const noexcept {
    // Does nothing once the source is gone or has no window.
    if (FShared->Source)
        if (HWND window = FShared->Source->AccessibleWindow())
            ::NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace lumo
