#pragma once
// Margins, inner margins and padding of a toolkit control: four sides plus shared parts that
// count on several sides, scaled with the display.
#include "ui/Layout.h"

#include <functional>

namespace lumo {

class FXSideValues {
public:
    FXSideValues() = default;
    FXSideValues(const FXSideValues&) = delete;
    FXSideValues& operator=(const FXSideValues&) = delete;

    std::function<void()> OnChange; // after a change of value

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    int Around() const { return FAround; }
    int Horizontal() const { return FHorizontal; }
    int Vertical() const { return FVertical; }
    void SetLeft(int value) { Set(FLeft, value); }
    void SetTop(int value) { Set(FTop, value); }
    void SetRight(int value) { Set(FRight, value); }
    void SetBottom(int value) { Set(FBottom, value); }
    void SetAround(int value) { Set(FAround, value); }
    void SetHorizontal(int value) { Set(FHorizontal, value); }
    void SetVertical(int value) { Set(FVertical, value); }

    int AbsoluteLeft() const { return FLeft + FHorizontal + FAround; }
    int AbsoluteRight() const { return FRight + FHorizontal + FAround; }
    int AbsoluteTop() const { return FTop + FVertical + FAround; }
    int AbsoluteBottom() const { return FBottom + FVertical + FAround; }
    // The shared parts counted once.
    int AbsoluteHorizontal() const { return FLeft + FRight + FHorizontal + FAround; }
    int AbsoluteVertical() const { return FTop + FBottom + FVertical + FAround; }

    // The rectangle shrunk (Inflate) or grown (Expand) by the four absolute sides.
    ui::TRect RectangleInflate(const ui::TRect& rect) const;
    ui::TRect RectangleExpand(const ui::TRect& rect) const;

    // Every value times scaling, truncated; one OnChange for the lot.
    void ScaleChanged(float scaling);
    // Copies the seven values; one OnChange when any differed.
    void Assign(const FXSideValues& source);

private:
    void Set(int& field, int value);
    void Changed();

    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0, FAround = 0, FHorizontal = 0, FVertical = 0;
};

} // namespace lumo
