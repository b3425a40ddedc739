/*
 * Checks the IAccessible object that a toolkit control's window hands out for its client area.
 * Each test starts COM on its thread with TComScope, puts a control on a form and asks the system
 * for the object with ClientObject. Every query names the control itself through the VARIANT from
 * Self. Name, role, value and default action come from the control's overridable Accessible
 * members, while state and location follow its enabled flag and window rectangle. An object held
 * after its control is deleted must fail with CO_E_OBJNOTCONNECTED.
 */
#include "toolkit/Lumo.Controls.h"
#include "common/ComPtr.h"
#include "ui/Forms.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>

using namespace lumo;

namespace {

// Overrides four accessible hooks with values unlike the defaults, so each answer can be traced to
// its override. Pressed counts default actions.
class TNamedButton : public FXWindowsControl {
public:
    using FXWindowsControl::FXWindowsControl;
    std::wstring Text = L"Uninstall";
    int Pressed = 0;
    std::wstring AccessibleName() const override { return Text; }
    long AccessibleRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
    std::wstring AccessibleValue() const override { return L"42"; }
    bool AccessibleDoDefaultAction() override {
        ++Pressed;
        return true;
    }
};

// COM for the test's thread.
struct TComScope {
    // Each test declares this before any COM pointer. It is therefore destroyed after them, so
    // CoUninitialize runs only once they have released their objects.
    TComScope() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~TComScope() { ::CoUninitialize(); }
};

// Copies the BSTR by its stored length, so embedded nulls survive, then frees it. A null BSTR
// gives an empty string.
std::wstring TakeString(BSTR text) {
    std::wstring result = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return result;
}

// Asks for the object of the window's client area, which is the object the control's overrides
// answer for. Callers check the pointer with ASSERT_TRUE before using it.
vex::TComPtr<IAccessible> ClientObject(HWND window) {
    vex::TComPtr<IAccessible> object;
    // The IID by __uuidof: the import library's IID_IAccessible is not the GUID itself.
    ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                 object.put_void());
    return object;
}

// CHILDID_SELF in a VT_I4 VARIANT addresses the object itself rather than one of its child
// elements.
VARIANT Self() {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

} // namespace

TEST(ControlBaseAccessibility, NameRoleStateValueAndLocationComeFromTheControl) {
    TComScope com;
    ui::TForm form(nullptr);
    form.SetClientSize(300, 200);
    auto* button = new TNamedButton(&form);
    button->SetBounds(30, 40, 120, 32);
    button->SetParent(&form);
    form.Show();

    const vex::TComPtr<IAccessible> object = ClientObject(button->Handle());
    ASSERT_TRUE(object);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
    EXPECT_EQ(TakeString(name), L"Uninstall");
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accValue(Self(), &value), S_OK);
    EXPECT_EQ(TakeString(value), L"42");

    VARIANT role;
    ::VariantInit(&role);
    ASSERT_EQ(object->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);

    VARIANT state;
    ::VariantInit(&state);
    ASSERT_EQ(object->get_accState(Self(), &state), S_OK);
    // The shown, enabled button is focusable and available. Disabling it sets UNAVAILABLE on the
    // next query of the same object.
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
    button->SetEnabled(false);
    ASSERT_EQ(object->get_accState(Self(), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE);

    // accLocation reports screen coordinates, so its origin matches GetWindowRect, while its size
    // equals the 120 by 32 bounds.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
    RECT screen{};
    ::GetWindowRect(button->Handle(), &screen);
    EXPECT_EQ(left, screen.left);
    EXPECT_EQ(top, screen.top);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 32);

    // The default action must reach the override exactly once.
    EXPECT_EQ(object->accDoDefaultAction(Self()), S_OK);
    EXPECT_EQ(button->Pressed, 1);
}

TEST(ControlBaseAccessibility, AnObjectHeldPastItsControlAnswersNotConnected) {
    TComScope com;
    ui::TForm form(nullptr);
    auto* button = new TNamedButton(&form);
    button->SetBounds(0, 0, 50, 20);
    button->SetParent(&form);
    form.Show();
    const vex::TComPtr<IAccessible> object = ClientObject(button->Handle());
    ASSERT_TRUE(object);
    // The COM pointer keeps the object alive after the control is gone. It must refuse the query
    // and leave the out parameter null.
    delete button;
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(Self(), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
}

// A plain FXWindowsControl with no overrides takes its name from AccessibleText and reports the
// client role. The form is never shown in this test.
TEST(ControlBaseAccessibility, TheDefaultNameIsTheAccessibleTextAndTheRoleAClient) {
    TComScope com;
    ui::TForm form(nullptr);
    auto* control = new FXWindowsControl(&form);
    control->AccessibleText = L"Progress";
    control->SetBounds(0, 0, 50, 20);
    control->SetParent(&form);
    const vex::TComPtr<IAccessible> object = ClientObject(control->Handle());
    ASSERT_TRUE(object);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
    EXPECT_EQ(TakeString(name), L"Progress");
    VARIANT role;
    ::VariantInit(&role);
    ASSERT_EQ(object->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
}
