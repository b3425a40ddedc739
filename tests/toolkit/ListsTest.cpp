/*
 * Drives the toolkit's string list, scroll bar and layout controls through real window messages.
 * Checks cover geometry, painted pixels, events, keyboard focus and the accessibility object. Each
 * test builds a fresh form through TFormFixture and places controls on its page. Results are read
 * right after synchronous SendMessageW calls, or after pumping with PumpUntil for posted keys,
 * timers and animations. Tests that call SetClientAreaAnimationOverride hand it back with
 * std::nullopt at the end. Pixel checks call Redraw, read FinishedBuffer and compare against
 * DrawColors passed through ColorToRGB.
 */
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.Lists.h"
#include "toolkit/Lumo.Scrollbar.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "common/ComPtr.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <oleacc.h>

using namespace lumo;
using uitest::PumpUntil;

namespace {

// The form is sized before the page is added, and the page fills its client area. The form is
// shown at once, so tests can send messages to their controls' windows.
struct TFormFixture {
    ui::TForm Form{nullptr};
    FXLayout* Page;
    explicit TFormFixture(int width = 400, int height = 200) {
        Form.SetClientSize(width, height);
        Page = new FXLayout(&Form);
        Page->SetAlign(ui::TAlign::alClient);
        Page->SetParent(&Form);
        Form.Show();
    }
};

// Each list made here is 400 by 200 at the page's origin with 5-pixel item margins. The tests
// below read its lines as 40 high with 8 between them, a pitch of 48.
FXLinearStringsList* MakeProcessList(FXLayout& page, std::vector<std::wstring> items) {
    auto* list = new FXLinearStringsList(&page);
    list->SetBounds(0, 0, 400, 200);
    list->ItemMargins().SetAround(5);
    list->SetParent(&page);
    list->SetItems(std::move(items));
    return list;
}

LPARAM ClientPoint(int x, int y) {
    return MAKELPARAM(x, y);
}

// The pointer moves first so the control knows its hover item before the press. All three messages
// are sent, so their effects are visible on return.
void Press(HWND window, int x, int y, WPARAM keys = 0) {
    ::SendMessageW(window, WM_MOUSEMOVE, keys, ClientPoint(x, y));
    ::SendMessageW(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, ClientPoint(x, y));
    ::SendMessageW(window, WM_LBUTTONUP, keys, ClientPoint(x, y));
}

// WM_MOUSEWHEEL carries screen coordinates, so the client point (20, 20) is converted first. A
// negative delta turns the wheel toward the user.
void Wheel(HWND window, int delta) {
    POINT p{20, 20};
    ::ClientToScreen(window, &p);
    ::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(p.x, p.y));
}

// Keys are posted rather than sent so they pass through the application's message loop as typed
// keys do, and ProcessMessages then delivers them. The key-up lParam sets the previous-state and
// transition bits with a repeat count of 1.
void Key(HWND window, WPARAM key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    ui::Application().ProcessMessages();
}

// Whether any pixel of the rectangle differs from colour.
bool AnyPixelOtherThan(FXBuffer& buffer, const ui::TRect& r, TColor colour) {
    // The rectangle is half-open, with right and bottom excluded. An empty rectangle returns
    // false.
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (buffer.Pixel(x, y) != colour)
                return true;
    return false;
}

} // namespace

TEST(Lists, ProcessListItemFillsTheLineAndInsetsItsText) {
    TFormFixture f;
    FXLinearStringsList* list = MakeProcessList(*f.Page, {L"Melodeck.exe"});
    ASSERT_TRUE(list->HandleAllocated());
    EXPECT_EQ(list->ItemCount(), 1);
    // The width less the vertical bar's room, 40 high.
    EXPECT_EQ(list->GetItemRect(0), (ui::TRect{0, 0, 388, 40}));
    EXPECT_FALSE(list->VertScroll().Visible());

    list->Redraw();
    FXBuffer& frame = list->FinishedBuffer();
    const TColor item = ColorToRGB(list->DrawColors().BackGroundInterior());
    const TColor background = ColorToRGB(list->DrawColors().BackGround());
    ASSERT_NE(item, background);
    EXPECT_EQ(frame.Pixel(2, 2), item);
    // Row 45 lies past the 40-high item, so it shows the list background.
    EXPECT_EQ(frame.Pixel(2, 45), background);
    // The margins stay clear; the text sits inside them, centred on the line.
    EXPECT_FALSE(AnyPixelOtherThan(frame, {0, 0, 5, 40}, item));
    EXPECT_FALSE(AnyPixelOtherThan(frame, {0, 0, 388, 5}, item));
    EXPECT_FALSE(AnyPixelOtherThan(frame, {0, 35, 388, 40}, item));
    // Scans rows 0..39 between x 5 and 200 for anything other than the item colour, keeping the
    // first and last rows that hold text.
    int top = -1, bottom = -1;
    for (int y = 0; y < 40; ++y)
        if (AnyPixelOtherThan(frame, {5, y, 200, y + 1}, item)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE(top, 5) << "no text drawn";
    // top + bottom is 39 when the text is centred on the 40-pixel line, e.g. rows 14..25. A
    // difference of at most 4 lets the midpoint sit 2 pixels off.
    EXPECT_LE(std::abs((top + bottom) - 39), 4) << top << ".." << bottom;
}

TEST(Lists, ManyItemsShowTheBarAndTheWheelScrollsThem) {
    SetClientAreaAnimationOverride(false);
    TFormFixture f;
    std::vector<std::wstring> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(L"Process " + std::to_wstring(i));
    // Twenty items overflow the 200-pixel height, so the vertical bar shows. With 20 * 48 - 8 =
    // 952 of content, the expected maximum is 952 - 200 + 100 = 852.
    FXLinearStringsList* list = MakeProcessList(*f.Page, items);
    // 20 lines of 48 less the last spacing, past the full height of 200, plus the extra room.
    EXPECT_EQ(list->VertScroll().Max(), 20 * 48 - 8 - 200 + 100);
    EXPECT_TRUE(list->VertScroll().Visible());
    // The bar takes the rightmost 12 pixels, which is why item rects end at 388.
    EXPECT_EQ(list->VertScroll().BoundsRect(), (ui::TRect{388, 0, 400, 200}));
    EXPECT_FALSE(list->HorzScroll().Visible());
    // Items are drawn inside the client area only, not in the room kept for the bars: the fifth
    // line (182..222 once scrolled by 10) is cut at 188.
    list->VertScroll().SetPosition(10);
    list->Redraw();
    // Rows 188..199 are the room below the client area and stay background, while rows 180..187
    // still show the fifth line. Columns stop at 380, short of the bar.
    EXPECT_FALSE(AnyPixelOtherThan(list->FinishedBuffer(), {0, 188, 380, 200},
                                   ColorToRGB(list->DrawColors().BackGround())));
    EXPECT_TRUE(AnyPixelOtherThan(list->FinishedBuffer(), {0, 180, 380, 188},
                                  ColorToRGB(list->DrawColors().BackGround())));
    // Returns to the top so the wheel steps below start from 0.
    list->VertScroll().SetPosition(0);

    const HWND window = list->Handle();
    // A GetWheelScrollLines of -1 means one client height per notch. Otherwise each line is 25
    // pixels, so 3 lines give a step of 75.
    const int step = GetWheelScrollLines() == -1 ? list->ClientRect().Height() : GetWheelScrollLines() * 25;
    Wheel(window, -WHEEL_DELTA);
    ASSERT_TRUE(PumpUntil([&] { return list->VertScroll().Position() == step; }))
        << list->VertScroll().Position();
    // One notch up moves back by the same step, to 0.
    Wheel(window, WHEEL_DELTA);
    ASSERT_TRUE(PumpUntil([&] { return list->VertScroll().Position() == 0; }));
    // Upward from the top stays at the top.
    Wheel(window, WHEEL_DELTA);
    // Nothing should move, and a few rounds of ProcessMessages give queued work the chance to show
    // otherwise.
    for (int i = 0; i < 5; ++i)
        ui::Application().ProcessMessages();
    EXPECT_EQ(list->VertScroll().Position(), 0);
    SetClientAreaAnimationOverride(std::nullopt);
}

TEST(Lists, AWheelTurnDuringTheAnimationExtendsItsEnd) {
    // Animation is forced on so the first notch is still sliding when the second arrives.
    SetClientAreaAnimationOverride(true);
    TFormFixture f;
    std::vector<std::wstring> items(40, L"Process");
    FXLinearStringsList* list = MakeProcessList(*f.Page, items);
    const HWND window = list->Handle();
    // A page-per-notch setting would make the step the client height, while this test needs the
    // line-based step.
    ASSERT_NE(GetWheelScrollLines(), -1);
    const int step = GetWheelScrollLines() * 25;
    Wheel(window, -WHEEL_DELTA);
    Wheel(window, -WHEEL_DELTA); // while the first still runs (it lasts a second)
    // Just after the second notch the position is short of both steps. The slide must then end at
    // exactly two steps, not one.
    EXPECT_LT(list->VertScroll().Position(), 2 * step);
    ASSERT_TRUE(PumpUntil([&] { return list->VertScroll().Position() == 2 * step; }, 10000))
        << list->VertScroll().Position();
    SetClientAreaAnimationOverride(std::nullopt);
}

TEST(Lists, ClicksSelectAndEmptySpaceDeselectsOnlyWhenAllowed) {
    TFormFixture f;
    FXLinearStringsList* list = MakeProcessList(*f.Page, {L"One", L"Two", L"Three"});
    int selections = 0;
    list->OnItemSelect = [&](FXDrawList&) { ++selections; };
    list->Redraw();
    const HWND window = list->Handle();

    int clicks = 0, hovers = 0;
    list->OnItemClick = [&](FXDrawList&) { ++clicks; };
    list->OnItemHover = [&](FXDrawList&) { ++hovers; };
    ::SendMessageW(window, WM_MOUSEMOVE, 0, ClientPoint(30, 110)); // the third line (96..136)
    EXPECT_EQ(list->ItemIndexHover(), 2);
    // The local position is relative to the hovered item: 110 - 96 = 14, with x unchanged because
    // lines start at 0.
    EXPECT_EQ(list->ItemHoverLocalPosition(), (FXPoint{30, 14}));
    EXPECT_EQ(hovers, 1);
    ::SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(list->ItemIndexHover(), -1);
    // Leaving the window clears the hover and fires OnItemHover a second time.
    EXPECT_EQ(hovers, 2);

    Press(window, 20, 60); // the second line (48..88)
    EXPECT_EQ(list->ItemIndex(), 1);
    // One click both selects, firing OnItemSelect once, and fires OnItemClick.
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{1});

    Press(window, 20, 44);  // the spacing between lines
    Press(window, 20, 180); // below the items
    // Clicks in the 40..48 gap and below the last line (three lines end at 136) change nothing
    // while deselection is off.
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(selections, 1);

    list->SetCanDeselect(true);
    Press(window, 20, 180);
    // With SetCanDeselect(true), a click on empty space clears the selection to -1 and counts as a
    // selection event.
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->SelectedItemCount(), 0);
    EXPECT_EQ(selections, 2);
}

TEST(Lists, TabReachesTheListAndArrowsMoveTheSelection) {
    TFormFixture f;
    auto* button = new ui::TButton(f.Page);
    button->SetCaption(L"Before");
    button->SetBounds(0, 0, 80, 24);
    button->SetTabStop(true);
    button->SetParent(f.Page);
    FXLinearStringsList* list = MakeProcessList(*f.Page, {L"One", L"Two", L"Three"});
    // The list moves down to 30 and shrinks to 170 so it no longer covers the 24-pixel button.
    list->SetTop(30);
    list->SetHeight(170);
    // Six items end at 6 * 48 - 8 = 280, more than the 170 shown, so the list can scroll.
    list->Items().Assign({L"A", L"B", L"C", L"D", L"E", L"F"});
    button->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == button->Handle(); }));

    // Tab is posted to the button's window and must move focus on to the list.
    Key(button->Handle(), VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == list->Handle(); }));

    int selections = 0;
    list->OnItemSelect = [&](FXDrawList&) { ++selections; };
    Key(list->Handle(), VK_DOWN);
    // With nothing selected, Down selects the first item.
    EXPECT_EQ(list->ItemIndex(), 0);
    Key(list->Handle(), VK_RIGHT);
    Key(list->Handle(), VK_DOWN);
    // Right moved on by one as Down does, 0 to 1, so the next Down reaches 2.
    EXPECT_EQ(list->ItemIndex(), 2);
    Key(list->Handle(), VK_UP);
    EXPECT_EQ(list->ItemIndex(), 1);
    // The arrows stayed with the list, and keys fire no selection event.
    EXPECT_EQ(::GetFocus(), list->Handle());
    EXPECT_EQ(selections, 0);

    // Moving down past the visible area scrolls the current item into view.
    for (int i = 0; i < 4; ++i)
        Key(list->Handle(), VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 5);
    // Item 5 spans 240..280 in content, so it can only lie inside the 170-high client area after
    // scrolling.
    const ui::TRect shown = list->GetItemDisplayRect(5);
    EXPECT_LE(shown.Bottom, list->ClientRect().Bottom);
    EXPECT_GT(list->VertScroll().Position(), 0);
    Key(list->Handle(), VK_DOWN); // at the end it stays
    EXPECT_EQ(list->ItemIndex(), 5);
}

TEST(Lists, ScreenReadersReadTheListAndItsItems) {
    TFormFixture f;
    FXLinearStringsList* list = MakeProcessList(*f.Page, {L"Melodeck.exe", L"Helper.exe"});
    list->AccessibleText = L"Running programs";
    // Index 1 is selected before the object is fetched, so its state and the selection must both
    // show it.
    list->SetItemIndex(1);

    // Screen readers get the object marshalled through COM.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // The guard calls CoUninitialize on every exit from the test, including ASSERT returns.
    struct TUninit {
        ~TUninit() { ::CoUninitialize(); }
    } uninit;
    vex::TComPtr<IAccessible> object;
    ASSERT_EQ(::AccessibleObjectFromWindow(list->Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible), object.put_void()),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    ASSERT_EQ(object->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_LIST);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    EXPECT_STREQ(name, L"Running programs");
    ::SysFreeString(name);
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);

    const wchar_t* expected[] = {L"Melodeck.exe", L"Helper.exe"};
    // Child ids start at 1, so id 1 is item 0. Only id 2, the selected index 1, has
    // STATE_SYSTEM_SELECTED.
    for (long id = 1; id <= 2; ++id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        BSTR text = nullptr;
        ASSERT_EQ(object->get_accName(child, &text), S_OK);
        EXPECT_STREQ(text, expected[id - 1]);
        ::SysFreeString(text);
        VARIANT itemRole{}, state{};
        ASSERT_EQ(object->get_accRole(child, &itemRole), S_OK);
        EXPECT_EQ(itemRole.lVal, ROLE_SYSTEM_LISTITEM);
        ASSERT_EQ(object->get_accState(child, &state), S_OK);
        EXPECT_EQ((state.lVal & STATE_SYSTEM_SELECTED) != 0, id == 2);
    }
    VARIANT selection{};
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    // The selection comes back as child id 2, not item index 1.
    EXPECT_EQ(selection.lVal, 2);

    // Selecting through the object selects in the list.
    VARIANT first{};
    first.vt = VT_I4;
    first.lVal = 1;
    // Child 1 maps to item 0.
    EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, first), S_OK);
    EXPECT_EQ(list->ItemIndex(), 0);

    // A list gone leaves the object answering "not connected".
    delete list;
    // The COM object is still held here after the control is deleted.
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

TEST(Lists, EmptyAndZeroSizedListsStaySound) {
    TFormFixture f;
    auto* list = new FXLinearStringsList(f.Page);
    list->SetParent(f.Page);
    // Zero bounds, a zero item height, and a negative row spacing equal to the item height are
    // applied in turn, then drawn with SpaceAround. The test passes as long as none of this fails.
    list->SetBounds(0, 0, 0, 0);
    list->SetItems({L"A", L"B"});
    list->SetItemHeight(0);
    list->SetItemHeight(40);
    list->SetSpacingRow(-40);
    list->SetJustifyContent(FXContentJustify::SpaceAround);
    list->Redraw();
    // Emptying the items and then sizing the list to 200 by 100 shows the placeholder text,
    // expected somewhere in the band 30..70.
    list->SetItems({});
    list->SetNoItemsOutputText(L"Nothing is running");
    list->SetBounds(0, 0, 200, 100);
    list->Redraw();
    EXPECT_TRUE(AnyPixelOtherThan(list->FinishedBuffer(), {0, 30, 200, 70},
                                  ColorToRGB(list->DrawColors().BackGround())));
    // On an empty list, neither the wheel nor Down selects anything.
    Wheel(list->Handle(), -WHEEL_DELTA);
    Key(list->Handle(), VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), -1);

    auto* bar = new FXScrollbar(f.Page);
    bar->SetParent(f.Page);
    // The bar is drawn at zero size, then again at 12 by 10 with its narrow state turned off.
    bar->SetBounds(0, 0, 0, 0);
    bar->SetPageSize(50);
    bar->Redraw();
    bar->SetBounds(0, 0, 12, 10);
    bar->SetMinimised(false);
    bar->Redraw();
}

TEST(Scrollbar, PositionIsClampedAndReported) {
    TFormFixture f;
    auto* bar = new FXScrollbar(f.Page);
    bar->SetParent(f.Page);
    int values = 0, changes = 0;
    bar->OnChangeValue = [&](FXScrollbar&) { ++values; };
    bar->OnChange = [&](FXScrollbar&) { ++changes; };
    // The position is clamped to 100 here. OnChangeValue fires for this programmatic change, but
    // OnChange does not.
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(changes, 0);
    // Lowering Max below the position pulls the position down to 40.
    bar->SetMax(40);
    EXPECT_EQ(bar->Position(), 40);
    // A Min above Max raises Max to match, and the position follows to 60.
    bar->SetMin(60);
    EXPECT_EQ(bar->Max(), 60);
    EXPECT_EQ(bar->Position(), 60);
    // Restores 0..100 for the pointer steps below.
    bar->SetMin(0);
    bar->SetMax(100);

    // The buttons step by SmallChange as user changes.
    bar->SetSmallChange(7);
    bar->SetPosition(50);
    values = 0;
    const HWND window = bar->Handle();
    // The lower button steps from 50 up by 7. The upper button then steps back, and both count as
    // user changes in OnChange.
    Press(window, 6, 220); // the lower button
    EXPECT_EQ(bar->Position(), 57);
    Press(window, 6, 4); // the upper button
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(changes, 2);
    wchar_t plus = L'+';
    ::SendMessageW(window, WM_CHAR, plus, 1);
    // A '+' sent as WM_CHAR also steps by SmallChange, 50 to 57.
    EXPECT_EQ(bar->Position(), 57);

    // Screen readers hear a scroll bar and its position.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        // The object lives only in this block, so it is released before CoUninitialize.
        vex::TComPtr<IAccessible> object;
        ASSERT_EQ(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                               __uuidof(IAccessible), object.put_void()),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        ASSERT_EQ(object->get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_SCROLLBAR);
        BSTR value = nullptr;
        ASSERT_EQ(object->get_accValue(self, &value), S_OK);
        // The accessible value is the bare position as text.
        EXPECT_STREQ(value, L"57");
        ::SysFreeString(value);
    }
    ::CoUninitialize();

    // Dragging centres the slider on the pointer.
    ::SendMessageW(window, WM_MOUSEMOVE, 0, ClientPoint(6, 100));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(6, 100));
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(6, 205));
    // Pressing at y 100 and dragging to 205 takes the slider to the end, 100, and dragging up to
    // 20 takes it to 0.
    EXPECT_EQ(bar->Position(), 100);
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(6, 20));
    EXPECT_EQ(bar->Position(), 0);
    ::SendMessageW(window, WM_LBUTTONUP, 0, ClientPoint(6, 20));
    // Button-up ends the press.
    EXPECT_FALSE(bar->PressInitiated());
}

TEST(Scrollbar, WidensNearThePointerAndRepeatsAHeldButton) {
    SetClientAreaAnimationOverride(false);
    TFormFixture f;
    auto* bar = new FXScrollbar(f.Page);
    bar->SetParent(f.Page);
    const HWND window = bar->Handle();
    // A new bar starts narrow and widens as soon as the pointer moves over it.
    EXPECT_TRUE(bar->Minimised());
    ::SendMessageW(window, WM_MOUSEMOVE, 0, ClientPoint(6, 100));
    EXPECT_FALSE(bar->Minimised());
    // The track fades in: its middle turns from the background toward the interior colour.
    const TColor interior = ColorToRGB(bar->DrawColors().BackGroundInterior());
    // Redraw runs inside the poll so each check sees the latest fade frame at pixel (1, 112).
    ASSERT_TRUE(PumpUntil([&] {
        bar->Redraw();
        return bar->FinishedBuffer().Pixel(1, 112) == interior;
    }));
    ::SendMessageW(window, WM_MOUSELEAVE, 0, 0);
    // Leaving makes it narrow again.
    EXPECT_TRUE(bar->Minimised());

    // Held on the lower button: one step at once, then repeats (the first after 500 ms).
    ::SendMessageW(window, WM_MOUSEMOVE, 0, ClientPoint(6, 220));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(6, 220));
    // The press alone moves one step, 0 to 1. Reaching 4 within 3 seconds needs the repeat to run.
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_TRUE(PumpUntil([&] { return bar->Position() >= 4; }, 3000)) << bar->Position();
    ::SendMessageW(window, WM_LBUTTONUP, 0, ClientPoint(6, 220));
    const auto released = bar->Position();
    // Pumps for 200 ms with a predicate that never holds, and the position must not change after
    // release.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(bar->Position(), released);
    SetClientAreaAnimationOverride(std::nullopt);
}

TEST(Layout, AlignsChildrenInsideItsPaddingWithTheirMargins) {
    TFormFixture f(300, 200);
    f.Page->PaddingFill().SetAround(10);
    auto* bottom = new FXLayout(f.Page);
    bottom->SetParent(f.Page);
    bottom->SetHeight(40);
    bottom->MarginsFill().SetAround(5);
    bottom->SetAlign(ui::TAlign::alBottom);
    auto* right = new FXLayout(f.Page);
    right->SetParent(f.Page);
    right->SetWidth(50);
    right->SetAlign(ui::TAlign::alRight);
    auto* client = new FXLayout(f.Page);
    client->SetParent(f.Page);
    client->MarginsFill().SetHorizontal(3);
    client->SetAlign(ui::TAlign::alClient);

    EXPECT_EQ(f.Page->BoundsRect(), (ui::TRect{0, 0, 300, 200}));
    // Padding 10 leaves 10..290 by 10..190. The bottom child, 40 high with 5-pixel margins, lands
    // at 15..285 by 145..185.
    EXPECT_EQ(bottom->BoundsRect(), (ui::TRect{15, 145, 285, 185}));
    // The right child takes 50 at the inner right edge, 240..290, and stops at 140, above the
    // bottom child's top margin.
    EXPECT_EQ(right->BoundsRect(), (ui::TRect{240, 10, 290, 140}));
    // The client child fills what remains, 10..240 across, less 3 on each side: 13..237.
    EXPECT_EQ(client->BoundsRect(), (ui::TRect{13, 10, 237, 140}));

    // Content colour on request; KeepSolid paints it opaque.
    client->SetBackgroundColor(FXBackgroundColor::Content);
    client->SetKeepSolid(true);
    client->Redraw();
    // Pixel (5, 5) of the client's own buffer shows the interior colour.
    EXPECT_EQ(client->FinishedBuffer().Pixel(5, 5), ColorToRGB(client->DrawColors().BackGroundInterior()));
    f.Page->Redraw();
    // The page's pixel (5, 5) lies in its padding, outside every child, and keeps the plain
    // background.
    EXPECT_EQ(f.Page->FinishedBuffer().Pixel(5, 5), ColorToRGB(f.Page->DrawColors().BackGround()));
}

TEST(Layout, AutoSizeFitsTheChildrenAndThePadding) {
    TFormFixture f(300, 200);
    auto* box = new FXLayout(f.Page);
    box->SetParent(f.Page);
    box->SetBounds(0, 0, 250, 200);
    box->PaddingFill().SetAround(5);
    auto* child = new FXLayout(box);
    child->SetParent(box);
    child->SetBounds(10, 10, 50, 30);
    // Once AutoSize is on, the box fits the child's far edges plus padding on those sides. That
    // gives 60 + 5 = 65 wide and 40 + 5 = 45 high, and the child keeps its own 10-pixel offset.
    box->SetAutoSize(true);
    EXPECT_EQ(box->Width(), 65);
    EXPECT_EQ(box->Height(), 45);
}

TEST(Lists, ScreenshotsInLightAndDark) {
    SetClientAreaAnimationOverride(false);
    // Each theme is forced in turn and gets a fresh form of its own.
    for (const bool dark : {false, true}) {
        ThemeManager().SetDarkThemeMode(dark ? FXDarkSetting::ForceDark : FXDarkSetting::ForceLight);
        TFormFixture f(460, 240);
        f.Page->PaddingFill().SetAround(12);
        auto* bar = new FXScrollbar(f.Page);
        bar->SetParent(f.Page);
        bar->SetAlign(ui::TAlign::alRight);
        bar->MarginsFill().SetLeft(12);
        bar->SetPosition(30);
        auto* list = new FXLinearStringsList(f.Page);
        list->SetParent(f.Page);
        list->SetAlign(ui::TAlign::alClient);
        list->ItemMargins().SetAround(5);
        list->ItemMargins().SetLeft(10);
        list->SetItems({L"Melodeck.exe", L"Melodeck Helper.exe", L"Melodeck Renderer.exe", L"Updater.exe",
                        L"Crash Reporter.exe", L"Media Keys.exe", L"Tray.exe"});
        list->SetItemIndex(1);
        // Selection at 1 and hover at 3 put both highlights in the picture, and the bar is kept
        // wide.
        list->SetItemIndexHover(3);
        list->VertScroll().SetAutoMinimise(false);
        list->VertScroll().SetMinimised(false);
        f.Page->UpdateTheme(true);
        list->SetFocus(); // shows the keyboard focus ring
        // Pumps for 300 ms so painting settles before the window is captured.
        PumpUntil([] { return false; }, 300);
        ASSERT_TRUE(ui::SaveWindowImage(
            f.Form.Handle(), uitest::ScreenshotPath(dark ? L"lists-dark.png" : L"lists-light.png")));
        EXPECT_EQ(ThemeManager().DarkTheme(), dark);
    }
    // Theme and animation go back to automatic for later tests.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
    SetClientAreaAnimationOverride(std::nullopt);
}
