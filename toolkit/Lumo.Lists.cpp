/*
 * Implements an owner-drawn list whose items are rectangles that callers lay out and draw, with
 * selection, hover, keyboard and wheel scrolling, and screen-reader support. FXDrawList keeps one
 * layout rectangle per item in FItemRects, sized to match the count held by FSelection. Painting
 * offsets those rectangles by the two scroll bars' positions and records what landed in view in
 * FVisibleList, which pointer hit tests and accessibility then read. FXCustomLinearDrawList fills
 * the rectangles by a linear arrangement before the base class sizes the scroll ranges.
 * FXStringList reports each edit through OnChange, and FXLinearStringsList uses that to keep its
 * item count and text in step.
 */
#include "toolkit/Lumo.Lists.h"

#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Gdiplus.h"

#include <oleacc.h>

#include <algorithm>

namespace lumo {

namespace {

constexpr WORD VkLeft = VK_LEFT, VkUp = VK_UP, VkRight = VK_RIGHT, VkDown = VK_DOWN;

// Each axis gets its own animation with reverse-expo easing; latency adjustments may skip steps so
// a slow frame does not slow the scroll.
std::unique_ptr<FXIntAnim> MakeWheelAnimation() {
    auto anim = std::make_unique<FXIntAnim>(nullptr);
    anim->Kind = FXAnimationKind::ReverseExpo;
    anim->SetDuration(1.0f);
    anim->LatencyAdjustments = true;
    anim->LatencyCanSkipSteps = true;
    return anim;
}

// Limits GDI and GDI+ drawing on a canvas to a rectangle while it lives.
class TClipScope {
public:
    // When inactive the scope does nothing at all. Pending GDI+ drawing is flushed before the DC's
    // clip changes so earlier drawing is not cut by it; both clips are set because the canvas
    // draws through both APIs.
    TClipScope(ui::TCanvas& canvas, const ui::TRect& r, bool active) : FCanvas(canvas), FActive(active) {
        if (!FActive)
            return;
        canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
        FSaved = ::SaveDC(canvas.Handle());
        ::IntersectClipRect(canvas.Handle(), r.Left, r.Top, r.Right, r.Bottom);
        canvas.Graphics().SetClip(Gdiplus::Rect(r.Left, r.Top, r.Width(), r.Height()));
    }
    // Undoes the constructor in reverse: the GDI+ clip is dropped and clipped drawing flushed
    // before the DC restore. A failed SaveDC leaves FSaved at 0, and nothing is restored then.
    ~TClipScope() {
        if (!FActive)
            return;
        FCanvas.Graphics().ResetClip();
        FCanvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
        if (FSaved)
            ::RestoreDC(FCanvas.Handle(), FSaved);
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    ui::TCanvas& FCanvas;
    bool FActive;
    int FSaved = 0;
};

} // namespace

// ---- FXDrawList

FXDrawList::FXDrawList(ui::TComponent* owner)
    : FXWindowsControl(owner), FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)), FAnimX(MakeWheelAnimation()),
      FAnimY(MakeWheelAnimation()), FAccessibleItems(this, this) {
    // Default size of 350 by 250, keeping the current position.
    SetBounds(Left(), Top(), 350, 250);
    FAutoFocusLine = true;
    // Arrow keys move the selection instead of the focus.
    FXFocusFlags flags;
    flags.CatchLeft = flags.CatchUp = flags.CatchRight = flags.CatchDown = true;
    SetFocusFlags(flags);

    // The list holds the bars by raw pointer and deletes them itself in the destructor.
    FHorzScroll = new FXDrawListScrollBar(this);
    FVertScroll = new FXDrawListScrollBar(this);
    FHorzScroll->SetOrientation(FXOrientation::Horizontal);
    FHorzScroll->Tag = 1;
    FVertScroll->Tag = 0;
    for (FXDrawListScrollBar* bar : {FHorzScroll, FVertScroll}) {
        bar->SetParent(this);
        // No scroll range until UpdateRects works one out from the item rectangles.
        bar->SetMax(0);
        // Tab goes to the list; its bars are for the pointer.
        bar->SetTabStop(false);
        // Any change the bar reports through OnChange cancels a running wheel animation on both
        // axes.
        bar->OnChange = [this](FXScrollbar&) { StopWheel(); };
        // Display rectangles depend on the bar positions, so any value change repaints.
        bar->OnChangeValue = [this](FXScrollbar&) { Redraw(false); };
    }
    // Each animation step moves only its own axis's bar.
    FAnimX->OnStep = [this](FXAnimationController*, int, int) { WheelStep(*FAnimX, *FHorzScroll); };
    FAnimY->OnStep = [this](FXAnimationController*, int, int) { WheelStep(*FAnimY, *FVertScroll); };
    UpdateColors();
}

FXDrawList::~FXDrawList() {
    // Set first so WheelStep ignores any step that still arrives; the animations go before the
    // bars because their steps move the bars.
    FDestroying = true;
    FAnimX.reset();
    FAnimY.reset();
    // The bars call back into the list: they go while it is still whole.
    delete FVertScroll;
    delete FHorzScroll;
}

void FXDrawList::Update() {
    // Before the control is ready neither layout nor painting happens.
    if (!Ready())
        return;
    UpdateRects();
    Redraw(false);
}

void FXDrawList::SetBackgroundColor(FXBackgroundColor value) {
    if (FBackground == value)
        return;
    FBackground = value;
    Redraw(false);
}

void FXDrawList::SetBackgroundColorItems(FXBackgroundColor value) {
    if (FBackgroundItems == value)
        return;
    FBackgroundItems = value;
    Redraw(false);
}

void FXDrawList::SetItemIndex(int value) {
    // The selection reports false when nothing changed; then there is no scroll, repaint or
    // screen-reader event. OnItemSelect is not raised here.
    if (!FSelection.SetItemIndex(value))
        return;
    ScrollIntoView(value);
    Redraw(false);
    NotifyCurrentItem();
}

void FXDrawList::SetItemIndexHover(int value) {
    if (FSelection.SetHover(value))
        Redraw(false);
}

void FXDrawList::SetDefaultDraw(bool value) {
    if (FDefaultDraw == value)
        return;
    FDefaultDraw = value;
    Redraw(false);
}

void FXDrawList::SetNoItemsOutputText(const std::wstring& value) {
    if (FNoItemsOutputText == value)
        return;
    FNoItemsOutputText = value;
    Redraw(false);
}

void FXDrawList::SetShowScrollbars(bool value) {
    if (FShowScrollbars == value)
        return;
    FShowScrollbars = value;
    // UpdateRects runs even before the control is ready, since the client area shrinks or grows
    // with the bars; Update repeats it and repaints only once ready.
    UpdateRects();
    Update();
}

void FXDrawList::SetScrollExtendX(int value) {
    if (FExtendX == value)
        return;
    // Only the scroll maxima change; no repaint is asked for.
    FExtendX = value;
    UpdateRects();
}

void FXDrawList::SetScrollExtendY(int value) {
    if (FExtendY == value)
        return;
    FExtendY = value;
    UpdateRects();
}

void FXDrawList::SetOpacityHover(std::uint8_t value) {
    if (FOpacityHover == value)
        return;
    FOpacityHover = value;
    Redraw(false);
}

void FXDrawList::SetOpacitySelected(std::uint8_t value) {
    if (FOpacitySelected == value)
        return;
    FOpacitySelected = value;
    Redraw(false);
}

void FXDrawList::SetKeyboardNavigation(bool value) {
    // No equality check: the arrow-key catch flags always follow the value, so with navigation off
    // the arrows move focus again.
    FKeyboardNavigation = value;
    FXFocusFlags flags = FocusFlags();
    flags.CatchLeft = flags.CatchUp = flags.CatchRight = flags.CatchDown = value;
    SetFocusFlags(flags);
}

int FXDrawList::ItemCount() const {
    // FItemRects is kept the same length as the selection's count by SetItemCount, so this is also
    // the selection's count.
    return static_cast<int>(FItemRects.size());
}

void FXDrawList::SetItemCount(int value) {
    bool changed = false;
    // The selection owns the count and says whether the current or hover item was dropped; the
    // rectangle vector is then resized to match, and each dropped state raises its event before
    // relayout.
    const FXListSelection::CountChange cleared = FSelection.SetCount(value, changed);
    if (!changed)
        return;
    FItemRects.resize(FSelection.Count());
    if (cleared.ItemCleared && OnItemSelect)
        OnItemSelect(*this);
    if (cleared.HoverCleared && OnItemHover)
        OnItemHover(*this);
    Update();
    // The whole list (-1) is reported as reordered.
    FAccessibleItems.Notify(EVENT_OBJECT_REORDER, -1);
}

void FXDrawList::SetItemSelected(int index, bool value) {
    FSelection.SetSelected(index, value);
    Redraw(false);
}

void FXDrawList::SetItemVisible(int index, bool value) {
    if (FSelection.SetVisible(index, value))
        ItemsChanged();
}

void FXDrawList::SetVisibility(const std::vector<int>& items, bool visible, bool clear) {
    // Clearing first makes the given items the only hidden ones when visible is false;
    // ItemsChanged runs once after the whole batch.
    if (clear)
        FSelection.ClearHidden();
    for (const int index : items)
        FSelection.SetVisible(index, visible);
    ItemsChanged();
}

void FXDrawList::ResetView() {
    // Stopping first keeps a running wheel animation from moving the bars off 0 again.
    StopWheel();
    FVertScroll->SetPosition(0);
    FHorzScroll->SetPosition(0);
}

void FXDrawList::ClearSelection() {
    FSelection.ClearSelection();
    Redraw(false);
}

void FXDrawList::ClearHidden() {
    FSelection.ClearHidden();
    ItemsChanged();
}

void FXDrawList::SelectAll() {
    FSelection.SelectAll();
    Redraw(false);
}

ui::TRect FXDrawList::GetItemRect(int index) const {
    // Out-of-range indices give an empty rectangle.
    if (index < 0 || index >= ItemCount())
        return {};
    return FItemRects[index];
}

ui::TRect FXDrawList::GetItemDisplayRect(int index) const {
    // Layout rectangle shifted by the scroll positions; an item at Top 200 with the vertical bar
    // at 150 shows at Top 50.
    ui::TRect r = GetItemRect(index);
    const int dx = static_cast<int>(FHorzScroll->Position());
    const int dy = static_cast<int>(FVertScroll->Position());
    return {r.Left - dx, r.Top - dy, r.Right - dx, r.Bottom - dy};
}

bool FXDrawList::GetInBounds(int index) const {
    const ui::TRect r = GetItemDisplayRect(index);
    const ui::TRect c = ClientRect();
    // Strict comparisons: an item whose Bottom equals the client Top only touches the view and is
    // not in bounds.
    return r.Left < c.Right && c.Left < r.Right && r.Top < c.Bottom && c.Top < r.Bottom;
}

ui::TRect FXDrawList::ClientRect() const {
    // The constructor calls SetBounds before creating the bars, so a missing bar counts as 0 wide
    // or high.
    return ListClientRect(FXWindowsControl::ClientRect(), FShowScrollbars,
                          FVertScroll ? FVertScroll->Width() : 0, FHorzScroll ? FHorzScroll->Height() : 0);
}

TColor FXDrawList::ItemColor(int index) const {
    // The item base colour follows FBackgroundItems; ListItemColor then mixes in the accent
    // according to selected and hover state and their opacities.
    const TColor base = FBackgroundItems == FXBackgroundColor::Background ? FDrawColors->BackGround()
                                                                          : FDrawColors->BackGroundInterior();
    return ListItemColor(ColorToRGB(base), ColorToRGB(FDrawColors->Accent()), GetItemSelected(index),
                         index == ItemIndexHover(), FOpacitySelected, FOpacityHover);
}

void FXDrawList::DrawItem(int index, ui::TRect rect, ui::TCanvas& canvas) {
    // Order: OnBeforeDrawItem, the default fill, then OnDrawItem on top. Overrides call this first
    // and draw over it.
    if (OnBeforeDrawItem)
        OnBeforeDrawItem(*this, index, rect, canvas);
    if (FDefaultDraw)
        canvas.FillRect(rect, static_cast<ui::TColor>(ItemColor(index)));
    if (OnDrawItem)
        OnDrawItem(*this, index, rect, canvas);
}

void FXDrawList::DrawNoItemsText() {
    ui::TCanvas& canvas = Buffer();
    canvas.Font = FTextFont;
    canvas.Font.Color = static_cast<ui::TColor>(ColorToRGB(FDrawColors->ForeGround()));
    // Wrapped and centred both ways over the whole drawing area.
    DrawTextRect(canvas, DrawRect, FNoItemsOutputText,
                 {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, FXTextFlag::Center});
}

void FXDrawList::UpdateColors() {
    // The theme's set is loaded first, then custom colours override it when enabled, picking the
    // dark or light variant.
    ThemeManager().LoadColorSet(*FDrawColors);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
}

void FXDrawList::UpdateRects() {
    // DrawRect is the client area without the bars' room, while the excess is measured against the
    // full client area. The maxima must be set before PlaceScrollbars, which decides bar
    // visibility from them.
    DrawRect = ClientRect();
    const ui::TRect full = FXWindowsControl::ClientRect();
    const FXPoint excess = ContentExcess(FItemRects, FSelection.VisibleFlags(), full.Width(), full.Height());
    FHorzScroll->SetMax(ScrollMaxFor(excess.X, FHorzScroll->Position(), FExtendX, FHorzScroll->Max()));
    FVertScroll->SetMax(ScrollMaxFor(excess.Y, FVertScroll->Position(), FExtendY, FVertScroll->Max()));
    PlaceScrollbars();
}

void FXDrawList::PlaceScrollbars() {
    // While loading, the bars keep their place; Sized and UpdateRects call again later.
    if (Loading())
        return;
    const FXListBars bars = PlaceListBars(Width(), Height(), FVertScroll->Width(), FHorzScroll->Height(),
                                          FShowScrollbars, FVertScroll->Max(), FHorzScroll->Max());
    FVertScroll->SetBoundsRect(bars.Vertical);
    FVertScroll->SetVisible(bars.VerticalVisible);
    FHorzScroll->SetBoundsRect(bars.Horizontal);
    FHorzScroll->SetVisible(bars.HorizontalVisible);
}

void FXDrawList::Sized() {
    FXWindowsControl::Sized();
    PlaceScrollbars();
}

void FXDrawList::PaintBuffer() {
    SetControlColor(FBackground == FXBackgroundColor::Background ? FDrawColors->BackGround()
                                                                 : FDrawColors->BackGroundInterior());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    // FVisibleList is rebuilt each paint, so hit testing always reflects the last painted
    // positions.
    FVisibleList.clear();
    // Items stay inside the list's client area, off the bars' room.
    const TClipScope clip(canvas, DrawRect, FNoOutOfBoundsDraw);
    for (int i = 0; i < ItemCount(); ++i) {
        if (!GetItemVisible(i))
            continue;
        const bool inBounds = GetInBounds(i);
        ui::TRect r = GetItemDisplayRect(i);
        if (inBounds)
            FVisibleList.push_back({i, r});
        // With FNoOutOfBoundsDraw off, items outside the view are drawn too; OnAfterDrawItem runs
        // for every shown item either way.
        if (inBounds || !FNoOutOfBoundsDraw)
            DrawItem(i, r, canvas);
        if (OnAfterDrawItem)
            OnAfterDrawItem(*this, i, r, canvas);
    }
    // Only a count of zero shows the text; a list whose items are all hidden does not.
    if (ItemCount() == 0 && !FNoItemsOutputText.empty())
        DrawNoItemsText();
    FXWindowsControl::PaintBuffer();
}

void FXDrawList::TrackPointer(int X, int Y) {
    // Tests against the last painted positions. The local offset is kept only over an item, so
    // leaving items keeps the last one.
    const int hover = HitTestItems(FVisibleList, FSelection.VisibleFlags(), X, Y);
    if (hover >= 0) {
        const ui::TRect r = GetItemDisplayRect(hover);
        FItemHoverLocalPosition = {X - r.Left, Y - r.Top};
    }
    // OnItemHover fires only when the hovered item changes.
    if (hover == ItemIndexHover())
        return;
    SetItemIndexHover(hover);
    if (OnItemHover)
        OnItemHover(*this);
}

void FXDrawList::InteractionStateChanged(FXControlState State) {
    if (State == FXControlState::None && ItemIndexHover() != -1) {
        // Goes straight to the selection, skipping SetItemIndexHover's repaint; OnItemHover still
        // fires.
        FSelection.SetHover(-1);
        if (OnItemHover)
            OnItemHover(*this);
    }
    FXWindowsControl::InteractionStateChanged(State);
}

void FXDrawList::MouseMove(FXShiftState Shift, int X, int Y) {
    TrackPointer(X, Y);
    FXWindowsControl::MouseMove(Shift, X, Y);
}

void FXDrawList::MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    // Hover is brought up to the press point before the selection reacts to the press.
    TrackPointer(X, Y);
    const int before = ItemIndex();
    FXListSelection::Press press;
    press.Ctrl = (Shift & FXShift::Ctrl) != 0;
    press.Shift = (Shift & FXShift::Shift) != 0;
    press.MultiSelect = FMultiSelect;
    press.CanDeselect = FCanDeselect;
    const bool select = FSelection.MouseDown(press);
    if (!select)
        return;
    // Scrolls only when the current item changed to a real one, so plain Ctrl toggles do not jump
    // the view.
    if (ItemIndex() != before && ItemIndex() >= 0)
        ScrollIntoView(ItemIndex());
    Redraw(false);
    NotifyCurrentItem();
    if (OnItemSelect)
        OnItemSelect(*this);
}

void FXDrawList::Click() {
    if (ItemIndex() != -1 && OnItemClick)
        OnItemClick(*this);
    FXWindowsControl::Click();
}

void FXDrawList::DblClick() {
    // Fires only when the pointer is over the current item.
    if (ItemIndex() != -1 && ItemIndex() == ItemIndexHover() && OnItemDoubleClick)
        OnItemDoubleClick(*this);
    FXWindowsControl::DblClick();
}

void FXDrawList::HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) {
    // Setting CanHandle to false marks a key as taken by the list.
    FXWindowsControl::HandleKeyDown(CanHandle, Key, Shift);
    if (!FKeyboardNavigation)
        return;
    const bool shiftMulti = (Shift & FXShift::Shift) != 0 && FMultiSelect;
    if (Key == VkLeft || Key == VkUp || Key == VkRight || Key == VkDown) {
        CanHandle = false;
        // Right and Down move forward, Left and Up back; Shift extends only in multi-select lists.
        if (FSelection.MoveByKey(Key == VkRight || Key == VkDown, shiftMulti)) {
            ScrollIntoView(ItemIndex());
            Redraw(false);
            NotifyCurrentItem();
        }
    } else if (Key == VK_HOME || Key == VK_END || Key == VK_PRIOR || Key == VK_NEXT) {
        CanHandle = false;
        const int current = ItemIndex();
        // Page moves step by a whole page, at least 1. With current 3 and page 8, Next goes to 11
        // and Prior to -5; with no current item Next goes to page - 1 and Prior to 0.
        const int page = std::max(1, ItemsOnPage());
        const bool moved = Key == VK_HOME   ? FSelection.MoveTo(0, true)
                           : Key == VK_END  ? FSelection.MoveTo(ItemCount() - 1, false)
                           : Key == VK_NEXT ? FSelection.MoveTo(current < 0 ? page - 1 : current + page, true)
                                            : FSelection.MoveTo(current < 0 ? 0 : current - page, false);
        if (moved) {
            ScrollIntoView(ItemIndex());
            Redraw(false);
            NotifyCurrentItem();
        }
    } else if ((Key == VK_RETURN || Key == VK_SPACE) && ItemIndex() != -1 && OnItemClick) {
        // The current item is activated as by a click; without a handler the key goes on
        // (Enter to the dialog's default button).
        CanHandle = false;
    } else if (Key == 'A' && (Shift & FXShift::Ctrl) != 0 && FMultiSelect) {
        SelectAll();
    }
}

void FXDrawList::KeyDown(WORD& Key, FXShiftState Shift) {
    FXWindowsControl::KeyDown(Key, Shift);
    // Pairs with HandleKeyDown, which claimed these keys only under the same conditions.
    if (FKeyboardNavigation && (Key == VK_RETURN || Key == VK_SPACE) && ItemIndex() != -1 && OnItemClick)
        OnItemClick(*this);
}

int FXDrawList::ItemsOnPage() const {
    if (ItemCount() == 0)
        return 0;
    // Whole rows in the height of the view, each as many items as the first row holds.
    const ui::TRect first = GetItemRect(0);
    // A zero or negative first height would divide by zero below, so one item per page is used.
    if (first.Height() <= 0)
        return 1;
    int perRow = 1;
    while (perRow < ItemCount() && GetItemRect(perRow).Top == first.Top)
        ++perRow;
    return std::max(1, ClientRect().Height() / first.Height()) * perRow;
}

bool FXDrawList::MouseWheel(int Delta, FXShiftState Shift, int X, int Y) {
    // Ctrl-wheel, or a list that does not scroll itself, goes to the base class.
    if (!FHandleScrolling || (Shift & FXShift::Ctrl) != 0)
        return FXWindowsControl::MouseWheel(Delta, Shift, X, Y);
    const int pixels = WheelScrollDistance(Delta, GetWheelScrollLines(), ClientRect().Height());
    // Shift and the vertical maximum decide the axis.
    const bool horizontal = WheelUsesHorizontal((Shift & FXShift::Shift) != 0, FVertScroll->Max());
    FXScrollbar& bar = horizontal ? *FHorzScroll : *FVertScroll;
    FXIntAnim& anim = horizontal ? *FAnimX : *FAnimY;
    const auto start = static_cast<int>(bar.Position());
    // The target is worked out from the current position, the wheel distance and the bar's limits,
    // told whether an animation runs and what its old end value was.
    const auto end = static_cast<int>(
        WheelTarget(anim.Running(), anim.EndValue, bar.Position(), pixels, bar.Min(), bar.Max()));
    anim.StartValue = start;
    anim.EndValue = end;
    anim.Stop();
    if (start != end)
        anim.Start();
    // The wheel is consumed even when the target equals the start and nothing moves.
    return true;
}

void FXDrawList::WheelStep(FXIntAnim& anim, FXScrollbar& bar) {
    // Steps during destruction or without a parent window are ignored.
    if (FDestroying || !Parent())
        return;
    bar.SetPosition(anim.CurrentValue());
}

void FXDrawList::StopWheel() {
    FAnimX->Stop();
    FAnimY->Stop();
}

void FXDrawList::ScrollIntoView(int index) {
    // A running wheel animation would pull the view away again, so it stops first, even for an
    // invalid index.
    StopWheel();
    if (index < 0 || index >= ItemCount())
        return;
    const FXPoint delta = ScrollIntoViewDelta(GetItemDisplayRect(index), ClientRect());
    if (delta.Y != 0)
        FVertScroll->SetPosition(FVertScroll->Position() + delta.Y);
    if (delta.X != 0)
        FHorzScroll->SetPosition(FHorzScroll->Position() + delta.X);
}

void FXDrawList::FocusChanged(bool Focused) {
    FXWindowsControl::FocusChanged(Focused);
    // Gaining focus announces the current item.
    if (Focused)
        NotifyCurrentItem();
}

void FXDrawList::NotifyCurrentItem() const {
    const int current = ItemIndex();
    // The selection event may carry -1, which reports the list itself.
    FAccessibleItems.Notify(EVENT_OBJECT_SELECTION, current);
    // A focus event is raised only for a real item while the list's window has keyboard focus.
    if (current >= 0 && HandleAllocated() && ::GetFocus() == AccessibleWindow())
        FAccessibleItems.Notify(EVENT_OBJECT_FOCUS, current);
    // The list's value names the current item, so it changes with it.
    FAccessibleItems.Notify(EVENT_OBJECT_VALUECHANGE, -1);
}

LRESULT FXDrawList::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT) {
        LRESULT result = 0;
        // The link answers only requests for the client object; any other falls through to the
        // base.
        if (FAccessibleItems.HandleGetObject(wParam, lParam, result))
            return result;
    }
    return FXWindowsControl::WndProc(message, wParam, lParam);
}

std::wstring FXDrawList::AccessibleItemName(int index) const {
    // One-based: index 0 is named "Item 1".
    return L"Item " + std::to_wstring(index + 1);
}

long FXDrawList::AccessibleRole() const {
    return ROLE_SYSTEM_LIST;
}

long FXDrawList::AccessibleState() const {
    return FXWindowsControl::AccessibleState();
}

std::wstring FXDrawList::AccessibleValue() const {
    return ItemIndex() >= 0 ? AccessibleItemName(ItemIndex()) : std::wstring();
}

bool FXDrawList::AccessibleSelectItem(int index) {
    // Hidden items refuse selection. OnItemSelect fires only when the current item really changed,
    // but true is returned either way.
    if (!GetItemVisible(index))
        return false;
    const int before = ItemIndex();
    SetItemIndex(index);
    if (ItemIndex() != before && OnItemSelect)
        OnItemSelect(*this);
    return true;
}

int FXDrawList::AccessibleItemAt(int x, int y) const {
    // Same hit test as the pointer, over the last painted positions.
    return HitTestItems(FVisibleList, FSelection.VisibleFlags(), x, y);
}

// ---- FXCustomLinearDrawList

FXCustomLinearDrawList::FXCustomLinearDrawList(ui::TComponent* owner) : FXDrawList(owner) {
    // Until the first arrangement the actual size is one item's size.
    FActualSize = {FItemWidth, FItemHeight};
}

template <typename T> void FXCustomLinearDrawList::Set(T& field, T value) {
    // Unchanged values do nothing; otherwise Update rearranges and repaints once the control is
    // ready.
    if (field == value)
        return;
    field = value;
    Update();
}

void FXCustomLinearDrawList::SetOrientation(FXOrientation value) {
    Set(FOrientation, value);
}
void FXCustomLinearDrawList::SetItemWidth(int value) {
    Set(FItemWidth, value);
}
void FXCustomLinearDrawList::SetItemHeight(int value) {
    Set(FItemHeight, value);
}
void FXCustomLinearDrawList::SetWrap(bool value) {
    Set(FWrap, value);
}
void FXCustomLinearDrawList::SetSpacingRow(int value) {
    Set(FSpacingRow, value);
}
void FXCustomLinearDrawList::SetSpacingColumn(int value) {
    Set(FSpacingColumn, value);
}
void FXCustomLinearDrawList::SetJustifyContent(FXContentJustify value) {
    Set(FJustifyContent, value);
}
void FXCustomLinearDrawList::SetFullLine(bool value) {
    Set(FFullLine, value);
}

void FXCustomLinearDrawList::UpdateRects() {
    FXLinearInput in;
    in.Client = ClientRect();
    in.Orientation = FOrientation;
    in.ItemWidth = FItemWidth;
    in.ItemHeight = FItemHeight;
    in.SpacingRow = FSpacingRow;
    in.SpacingColumn = FSpacingColumn;
    in.JustifyContent = FJustifyContent;
    in.FullLine = FFullLine;
    // Arrangement writes FItemRects and must come before the base UpdateRects, which sizes the
    // scroll ranges from them.
    FActualSize = ArrangeLinear(in, FSelection.VisibleFlags(), FItemRects);
    // One small step moves by one item plus spacing: 100 wide with 8 spacing gives 108. The sum is
    // taken in 64 bits so large values cannot overflow int.
    HorzScroll().SetSmallChange(static_cast<std::int64_t>(FItemWidth) + FSpacingColumn);
    VertScroll().SetSmallChange(static_cast<std::int64_t>(FItemHeight) + FSpacingRow);
    FXDrawList::UpdateRects();
}

// ---- FXStringList

void FXStringList::Changed() {
    // Every edit raises OnChange, whether or not the contents actually differ.
    if (OnChange)
        OnChange();
}

void FXStringList::Assign(std::vector<std::wstring> items) {
    FItems = std::move(items);
    Changed();
}

void FXStringList::Add(std::wstring text) {
    FItems.push_back(std::move(text));
    Changed();
}

void FXStringList::Insert(int index, std::wstring text) {
    // Out-of-range positions clamp: -3 inserts at the front and anything past the end appends.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, std::move(text));
    Changed();
}

void FXStringList::Delete(int index) {
    // Out-of-range indices are ignored, and OnChange is not raised.
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
    Changed();
}

void FXStringList::Set(int index, std::wstring text) {
    if (index < 0 || index >= Count())
        return;
    FItems[index] = std::move(text);
    Changed();
}

void FXStringList::Clear() {
    FItems.clear();
    Changed();
}

// ---- FXLinearStringsList

FXLinearStringsList::FXLinearStringsList(ui::TComponent* owner) : FXCustomLinearDrawList(owner) {
    // Full-line rows 40 high; the actual size is reset because the base constructor took it from
    // the earlier item size.
    FFullLine = true;
    FItemHeight = 40;
    FActualSize = {FItemWidth, FItemHeight};
    // String edits set the item count, so the list follows the strings; margin changes only
    // repaint.
    FStrings.OnChange = [this] { SetItemCount(FStrings.Count()); };
    FItemMargins.OnChange = [this] { Redraw(false); };
}

void FXLinearStringsList::DrawItem(int index, ui::TRect rect, ui::TCanvas& canvas) {
    // Background and handlers first, then the text on top inside the margin-adjusted rectangle.
    // The count can be set apart from the strings, so items without a string get no text.
    FXCustomLinearDrawList::DrawItem(index, rect, canvas);
    if (index < 0 || index >= FStrings.Count())
        return;
    canvas.Font = FTextFont;
    canvas.Font.Color = static_cast<ui::TColor>(ColorToRGB(DrawColors().ForeGround()));
    DrawTextRect(canvas, FItemMargins.RectangleInflate(rect), FStrings[index],
                 {FXTextFlag::VerticalCenter, FXTextFlag::Left});
}

std::wstring FXLinearStringsList::AccessibleItemName(int index) const {
    // Items have their string as name; indices outside the strings get an empty name.
    return index >= 0 && index < FStrings.Count() ? FStrings[index] : std::wstring();
}

} // namespace lumo
