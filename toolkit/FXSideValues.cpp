/*
 * Holds seven side values and derives the absolute sides and the shrunk or grown rectangles from
 * them. Single setters go through Set and notify only on a real change. ScaleChanged and Assign
 * change several values and notify once.
 */
#include "FXSideValues.h"

#include <climits>
#include <cmath>

namespace lumo {
namespace {

// Truncates toward zero: 5 * 1.5 gives 7 and -5 * 1.5 gives -7. NaN keeps the old value, and
// results beyond int range clamp.
int Scaled(int value, float scaling) {
    const double scaled = std::trunc(static_cast<double>(value) * scaling);
    if (std::isnan(scaled))
        return value;
    return scaled >= INT_MAX ? INT_MAX : scaled <= INT_MIN ? INT_MIN : static_cast<int>(scaled);
}

} // namespace

void FXSideValues::Set(int& field, int value) {
    // An equal value neither writes nor notifies.
    if (field == value)
        return;
    field = value;
    Changed();
}

void FXSideValues::Changed() {
    if (OnChange)
        OnChange();
}

ui::TRect FXSideValues::RectangleInflate(const ui::TRect& rect) const {
    return {rect.Left + AbsoluteLeft(), rect.Top + AbsoluteTop(), rect.Right - AbsoluteRight(),
            rect.Bottom - AbsoluteBottom()};
}

ui::TRect FXSideValues::RectangleExpand(const ui::TRect& rect) const {
    return {rect.Left - AbsoluteLeft(), rect.Top - AbsoluteTop(), rect.Right + AbsoluteRight(),
            rect.Bottom + AbsoluteBottom()};
}

void FXSideValues::ScaleChanged(float scaling) {
    for (int* field : {&FLeft, &FTop, &FRight, &FBottom, &FAround, &FHorizontal, &FVertical})
        *field = Scaled(*field, scaling);
    // Notifies even when no value moved, as with scaling 1.
    Changed();
}

void FXSideValues::Assign(const FXSideValues& source) {
    // Assigning from itself changes nothing and does not notify.
    if (&source == this)
        return;
    // Compared before the copy, because afterwards every field matches.
    const bool differs = FLeft != source.FLeft || FTop != source.FTop || FRight != source.FRight ||
                         FBottom != source.FBottom || FAround != source.FAround ||
                         FHorizontal != source.FHorizontal || FVertical != source.FVertical;
    FLeft = source.FLeft;
    FTop = source.FTop;
    FRight = source.FRight;
    FBottom = source.FBottom;
    FAround = source.FAround;
    FHorizontal = source.FHorizontal;
    FVertical = source.FVertical;
    if (differs)
        Changed();
}

} // namespace lumo
