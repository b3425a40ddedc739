/*
 * Lays out aligned children in five passes: every visible top item, then bottom, left, right and
 * finally client items, each pass taking slots from one shared area that shrinks as items are
 * placed. Key orders the items within a pass by their current edge. Place then cuts each slot,
 * applies margins and hands what is left to the next item, so the items placed first get the outer
 * edges.
 */
#include "Layout.h"

#include <algorithm>
#include <numeric>

namespace ui {
namespace {

// Sort key within one stack. Bottom and right edges are negated so the lowest or rightmost item
// sorts first and is placed against the outer edge. Other alignments get 0.
int Key(const TAlignItem& item) {
    switch (item.Align) {
    case TAlign::alTop:
        return item.Bounds.Top;
    case TAlign::alBottom:
        return -item.Bounds.Bottom;
    case TAlign::alLeft:
        return item.Bounds.Left;
    case TAlign::alRight:
        return -item.Bounds.Right;
    default:
        return 0;
    }
}

// Places one item in the slot that the stack offers and shrinks the remaining area.
void Place(TAlignItem& item, TRect& area) {
    // Margins count only when WithMargins is set. The slot includes them and the item's bounds
    // lose them again.
    const TEdges m = item.WithMargins ? item.Margins : TEdges{};
    const int width = item.Bounds.Width();
    const int height = item.Bounds.Height();
    TRect slot = area;
    switch (item.Align) {
    case TAlign::alTop:
        // Example: area top 10, margins 2 and 3, height 20. The slot runs from 10 to 35, the item
        // gets 12..32 and the area now starts at 35. The min keeps the slot inside an area that is
        // too small.
        slot.Bottom = std::min(area.Bottom, area.Top + m.Top + height + m.Bottom);
        area.Top = slot.Bottom;
        break;
    case TAlign::alBottom:
        slot.Top = std::max(area.Top, area.Bottom - (m.Top + height + m.Bottom));
        area.Bottom = slot.Top;
        break;
    case TAlign::alLeft:
        slot.Right = std::min(area.Right, area.Left + m.Left + width + m.Right);
        area.Left = slot.Right;
        break;
    case TAlign::alRight:
        slot.Left = std::max(area.Left, area.Right - (m.Left + width + m.Right));
        area.Right = slot.Left;
        break;
    case TAlign::alClient:
        // A client item takes all that is left and empties the area, so any further client item
        // gets a zero-size slot.
        area = {area.Left, area.Top, area.Left, area.Top};
        break;
    default:
        return;
    }
    // The max keeps bounds from turning inside out when the margins are wider than the slot: width
    // and height bottom out at zero.
    item.Bounds = {slot.Left + m.Left, slot.Top + m.Top, std::max(slot.Left + m.Left, slot.Right - m.Right),
                   std::max(slot.Top + m.Top, slot.Bottom - m.Bottom)};
}

} // namespace

void AlignItems(const TRect& client, const TEdges& padding, std::vector<TAlignItem>& items) {
    TRect area{client.Left + padding.Left, client.Top + padding.Top, client.Right - padding.Right,
               client.Bottom - padding.Bottom};
    // Padding wider than the client collapses the area to zero size rather than a negative one.
    area.Right = std::max(area.Left, area.Right);
    area.Bottom = std::max(area.Top, area.Bottom);
    for (const TAlign stack :
         {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Visible && items[i].Align == stack)
                order.push_back(i);
        // stable_sort keeps list order for equal keys, which gives the tie rule the header
        // promises.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return Key(items[a]) < Key(items[b]); });
        for (const std::size_t i : order)
            Place(items[i], area);
    }
}

} // namespace ui
