#pragma once
// Alignment of children inside a container: top, bottom, left and right stacks, then one
// client area, each child with optional margins. Pure arithmetic.
#include <vector>

namespace ui {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

struct TEdges {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TEdges&) const = default;
};

struct TAlignItem {
    TAlign Align = TAlign::alNone;
    bool Visible = true;
    bool WithMargins = false;
    TEdges Margins;
    TRect Bounds; // in: current bounds (their order decides the stacking); out: aligned bounds
};

// Within each stack the items keep the order of their current edge (top edges for the top
// stack, bottom edges from below for the bottom one, and so on); ties keep the list order.
void AlignItems(const TRect& client, const TEdges& padding, std::vector<TAlignItem>& items);

} // namespace ui
