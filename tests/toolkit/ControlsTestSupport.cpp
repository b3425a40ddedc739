/*
 * Sends keys to the focused window through the thread's message queue, and reads or drives a
 * window's accessible client object as a screen reader would. PostKey posts a key message, queues
 * a marker behind it and pumps until the marker runs, so the key has been dispatched before the
 * caller goes on. ReadAccessible and DoAccessibleDefaultAction each get the window's IAccessible,
 * ask it about itself through CHILDID_SELF, and release it before returning.
 */
#include "tests/toolkit/ControlsTestSupport.h"

#include <oleauto.h>

namespace controlstest {

namespace {

void PostKey(UINT message, WORD key) {
    // The key goes to the window that has the focus when it is posted.
    const HWND target = ::GetFocus();
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // The repeat count is 1 in the low 16 bits and the scan code starts at bit 16. For key up, 3
    // << 30 sets bits 30 and 31 (0xC0000000).
    LPARAM lParam = 1 | static_cast<LPARAM>(scan) << 16;
    if (message == WM_KEYUP)
        lParam |= static_cast<LPARAM>(3) << 30; // previous state down, transition up
    ::PostMessageW(target, message, key, lParam);
    // Posted messages are handled in order; a marker after the key says it has been handled.
    bool handled = false;
    ui::Queue([&handled] { handled = true; });
    // The wait's result is ignored: after 3000 ms the caller goes on even if the marker has not
    // run.
    uitest::PumpUntil([&] { return handled; }, 3000);
}

// Holds a VARIANT that starts empty and is cleared on destruction, which frees whatever a getter
// stored in it. Copying is deleted so that it cannot be cleared twice.
class Variant {
public:
    Variant() { ::VariantInit(&FValue); }
    ~Variant() { ::VariantClear(&FValue); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    // The overloaded address-of lets a call such as get_accRole(self, &role) write straight into
    // the held value.
    VARIANT* operator&() { return &FValue; }
    const VARIANT& Get() const { return FValue; }

private:
    VARIANT FValue;
};

// Takes ownership of the BSTR and frees it. SysStringLen gives the length, so embedded nulls are
// kept, and a null BSTR gives an empty string.
std::wstring TakeString(BSTR text) {
    std::wstring result = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return result;
}

// A VT_I4 holding CHILDID_SELF asks about the object itself rather than one of its children. It
// holds no resource, so it needs no VariantClear.
VARIANT Self() {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

} // namespace

void KeyDownOnly(WORD key) {
    PostKey(WM_KEYDOWN, key);
}

// Down and then up, each one waited for before the next is posted.
void PressKey(WORD key) {
    PostKey(WM_KEYDOWN, key);
    PostKey(WM_KEYUP, key);
}

AccessibleReading ReadAccessible(HWND window) {
    // Screen readers run COM; the object comes to them marshalled through it.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Returned with Found false and empty fields when the window gives no client object.
    AccessibleReading reading;
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return reading;
    reading.Found = true;
    const VARIANT self = Self();
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text)))
        reading.Name = TakeString(text);
    // Reset before each getter, so a getter that fails does not leave the previous, already freed
    // pointer to be freed again.
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text)))
        reading.Value = TakeString(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDefaultAction(self, &text)))
        reading.DefaultAction = TakeString(text);
    Variant role, state;
    // Only a VT_I4 result is taken. Anything else leaves Role, and likewise State, at 0.
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.Get().vt == VT_I4)
        reading.Role = role.Get().lVal;
    if (SUCCEEDED(object->get_accState(self, &state)) && state.Get().vt == VT_I4)
        reading.State = state.Get().lVal;
    object->Release();
    return reading;
}

bool DoAccessibleDefaultAction(HWND window) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    // Returns false when there is no object, and otherwise whether the action's HRESULT succeeded.
    const HRESULT hr = object->accDoDefaultAction(Self());
    object->Release();
    return SUCCEEDED(hr);
}

} // namespace controlstest
