#pragma once
// Lists that draw their own items: FXDrawList keeps items' rectangles, selection, hover,
// scrolling (bars and a smooth wheel) and arrow-key navigation; FXCustomLinearDrawList lines
// items up in rows or columns; FXLinearStringsList shows one text per item.
#include "toolkit/ColorSets.h"
#include "toolkit/DrawListRules.h"
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/Lumo.Lists.Accessible.h"
#include "toolkit/Lumo.Scrollbar.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

using TRectSet = FXRectSet;

class FXDrawList;
using FXDrawListOnDraw =
    std::function<void(FXDrawList& sender, int AIndex, ui::TRect& ARect, ui::TCanvas& canvas)>;
using FXDrawListNotify = std::function<void(FXDrawList& sender)>;

class FXDrawList : public FXWindowsControl, public IFXAccessibleItems {
public:
    explicit FXDrawList(ui::TComponent* owner);
    ~FXDrawList() override;

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    FXScrollbar& VertScroll() { return *FVertScroll; }
    FXScrollbar& HorzScroll() { return *FHorzScroll; }

    bool NoOutOfBoundsDraw() const { return FNoOutOfBoundsDraw; }
    void SetNoOutOfBoundsDraw(bool value) { FNoOutOfBoundsDraw = value; }
    FXBackgroundColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(FXBackgroundColor value);
    FXBackgroundColor BackgroundColorItems() const { return FBackgroundItems; }
    void SetBackgroundColorItems(FXBackgroundColor value);
    int ItemIndex() const { return FSelection.ItemIndex(); }
    // Outside -1 .. ItemCount - 1 nothing happens; the item alone is selected and scrolled into view.
    void SetItemIndex(int value);
    int ItemIndexHover() const { return FSelection.Hover(); }
    void SetItemIndexHover(int value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    // Whether a press on empty space clears the selection.
    bool CanDeselect() const { return FCanDeselect; }
    void SetCanDeselect(bool value) { FCanDeselect = value; }
    bool DefaultDraw() const { return FDefaultDraw; }
    void SetDefaultDraw(bool value);
    const std::wstring& NoItemsOutputText() const { return FNoItemsOutputText; }
    void SetNoItemsOutputText(const std::wstring& value);
    bool ShowScrollbars() const { return FShowScrollbars; }
    void SetShowScrollbars(bool value);
    bool HandleScrolling() const { return FHandleScrolling; }
    void SetHandleScrolling(bool value) { FHandleScrolling = value; }
    int ScrollExtendX() const { return FExtendX; }
    void SetScrollExtendX(int value);
    int ScrollExtendY() const { return FExtendY; }
    void SetScrollExtendY(int value);
    FXPoint ItemHoverLocalPosition() const { return FItemHoverLocalPosition; }
    std::uint8_t OpacityHover() const { return FOpacityHover; }
    void SetOpacityHover(std::uint8_t value);
    std::uint8_t OpacitySelected() const { return FOpacitySelected; }
    void SetOpacitySelected(std::uint8_t value);
    bool KeyboardNavigation() const { return FKeyboardNavigation; }
    void SetKeyboardNavigation(bool value);

    int ItemCount() const;
    // A new count clears the current and the hovered item and shows every item.
    void SetItemCount(int value);
    bool GetItemSelected(int index) const { return FSelection.Selected(index); }
    void SetItemSelected(int index, bool value);
    bool GetItemVisible(int index) const { return FSelection.Visible(index); }
    void SetItemVisible(int index, bool value);
    int SelectedItemCount() const { return FSelection.SelectedCount(); }
    std::vector<int> GetSelectedItems() const { return FSelection.SelectedItems(); }
    // When clear, every item is shown first; then the listed ones are hidden or shown.
    void SetVisibility(const std::vector<int>& items, bool visible, bool clear);
    // Both scroll positions back to 0.
    void ResetView();

    virtual void ClearSelection();
    virtual void ClearHidden();
    virtual void SelectAll();
    // In content coordinates.
    virtual ui::TRect GetItemRect(int index) const;
    // Moved by the scroll positions.
    virtual ui::TRect GetItemDisplayRect(int index) const;
    // The display rectangle meets the client rectangle.
    virtual bool GetInBounds(int index) const;
    // Less the room of both bars whenever bars are on, shown or not.
    ui::TRect ClientRect() const override;
    // The items drawn by the last paint, with where they were drawn.
    const std::vector<TRectSet>& VisibleList() const { return FVisibleList; }

    // The text screen readers read for an item.
    std::wstring AccessibleItemName(int index) const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleValue() const override;

    ui::TRect DrawRect;

    FXDrawListOnDraw OnDrawItem, OnBeforeDrawItem, OnAfterDrawItem;
    FXDrawListNotify OnItemClick, OnItemDoubleClick, OnItemHover, OnItemSelect;

protected:
    virtual TColor ItemColor(int index) const;
    virtual void DrawItem(int index, ui::TRect rect, ui::TCanvas& canvas);
    virtual void DrawNoItemsText();
    virtual void ItemsChanged() {}
    // When ready: UpdateRects, then a redraw.
    void Update();

    void UpdateRects() override;
    void UpdateColors() override;
    void PaintBuffer() override;
    void Sized() override;
    void InteractionStateChanged(FXControlState State) override;
    void HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) override;
    void KeyDown(WORD& Key, FXShiftState Shift) override;
    // The items of as many whole rows as the view's height holds (Page Up and Page Down).
    int ItemsOnPage() const;
    void MouseMove(FXShiftState Shift, int X, int Y) override;
    void MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) override;
    bool MouseWheel(int Delta, FXShiftState Shift, int X, int Y) override;
    void Click() override;
    void DblClick() override;
    void FocusChanged(bool Focused) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<ui::TRect> FItemRects;
    FXListSelection FSelection;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;

private:
    // IFXAccessibleItems
    int AccessibleItemCount() const override { return ItemCount(); }
    bool AccessibleItemSelected(int index) const override { return GetItemSelected(index); }
    bool AccessibleItemVisible(int index) const override { return GetItemVisible(index); }
    int AccessibleCurrentItem() const override { return ItemIndex(); }
    ui::TRect AccessibleItemRect(int index) const override { return GetItemDisplayRect(index); }
    bool AccessibleSelectItem(int index) override;
    int AccessibleItemAt(int x, int y) const override;

    void TrackPointer(int X, int Y);
    void ScrollIntoView(int index);
    void StopWheel();
    void PlaceScrollbars();
    void WheelStep(FXIntAnim& anim, FXScrollbar& bar);
    void NotifyCurrentItem() const;

    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    FXDrawListScrollBar* FVertScroll = nullptr; // owned and parented by the list
    FXDrawListScrollBar* FHorzScroll = nullptr;
    std::unique_ptr<FXIntAnim> FAnimX, FAnimY;
    std::vector<TRectSet> FVisibleList;
    FXBackgroundColor FBackground = FXBackgroundColor::Background;
    FXBackgroundColor FBackgroundItems = FXBackgroundColor::Content;
    bool FNoOutOfBoundsDraw = true;
    bool FMultiSelect = false;
    bool FCanDeselect = false;
    bool FDefaultDraw = true;
    std::wstring FNoItemsOutputText;
    bool FShowScrollbars = true;
    bool FHandleScrolling = true;
    int FExtendX = 100, FExtendY = 100;
    FXPoint FItemHoverLocalPosition;
    std::uint8_t FOpacityHover = 35, FOpacitySelected = 75;
    bool FKeyboardNavigation = true;
    bool FDestroying = false;
    FXAccessibleItemsLink FAccessibleItems;
};

class FXCustomLinearDrawList : public FXDrawList {
public:
    explicit FXCustomLinearDrawList(ui::TComponent* owner);

    FXOrientation Orientation() const { return FOrientation; }
    void SetOrientation(FXOrientation value);
    int ItemWidth() const { return FItemWidth; }
    void SetItemWidth(int value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    // Stored only: items always move to a new line at the edge.
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value);
    int SpacingRow() const { return FSpacingRow; }
    void SetSpacingRow(int value);
    int SpacingColumn() const { return FSpacingColumn; }
    void SetSpacingColumn(int value);
    FXContentJustify JustifyContent() const { return FJustifyContent; }
    void SetJustifyContent(FXContentJustify value);
    // Each item as long as the line (less the vertical bar).
    bool FullLine() const { return FFullLine; }
    void SetFullLine(bool value);
    // The item size in use, stretch included.
    FXPoint ActualSize() const { return FActualSize; }

protected:
    void UpdateRects() override;
    void ItemsChanged() override { Update(); }

    FXOrientation FOrientation = FXOrientation::Vertical;
    int FItemWidth = 150, FItemHeight = 100;
    bool FWrap = true;
    int FSpacingRow = 8, FSpacingColumn = 8;
    FXContentJustify FJustifyContent = FXContentJustify::Start;
    bool FFullLine = false;
    FXPoint FActualSize;

private:
    template <typename T> void Set(T& field, T value);
};

// The texts of a strings list; every change is reported.
class FXStringList {
public:
    std::function<void()> OnChange;

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::wstring& operator[](int index) const { return FItems.at(index); }
    const std::vector<std::wstring>& Strings() const { return FItems; }
    void Assign(std::vector<std::wstring> items);
    void Add(std::wstring text);
    void Insert(int index, std::wstring text);
    void Delete(int index);
    void Set(int index, std::wstring text);
    void Clear();

private:
    void Changed();
    std::vector<std::wstring> FItems;
};

class FXLinearStringsList : public FXCustomLinearDrawList {
public:
    explicit FXLinearStringsList(ui::TComponent* owner);

    FXStringList& Items() { return FStrings; }
    // Copies the texts; the item count follows.
    void SetItems(std::vector<std::wstring> items) { FStrings.Assign(std::move(items)); }
    FXSideValues& ItemMargins() { return FItemMargins; }

    std::wstring AccessibleItemName(int index) const override;

protected:
    void DrawItem(int index, ui::TRect rect, ui::TCanvas& canvas) override;

private:
    FXStringList FStrings;
    FXSideValues FItemMargins;
};

} // namespace lumo
