/*
 * Builds and fills the Processes page's list: NewProcessList makes a client-aligned, wrapping,
 * deselectable list owned by owner inside parent, and SetProcessNames replaces its items with the
 * single name given.
 */
#include "WizardProcessList.h"

#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.Lists.h"

namespace vex {

lumo::FXLinearStringsList* NewProcessList(ui::TComponent* owner, ui::TWinControl* parent) {
    auto* list = new lumo::FXLinearStringsList(owner);
    ui::AppendAligned(list, parent, ui::TAlign::alClient);
    list->SetMargins({10, 10, 10, 10});
    list->SetAlignWithMargins(true);
    list->SetItemWidth(150);
    list->ItemMargins().SetAround(5);
    list->SetWrap(true);
    list->SetSpacingRow(8);
    list->SetSpacingColumn(8);
    list->SetNoOutOfBoundsDraw(true);
    list->SetCanDeselect(true);
    // The font is copied, resized and set back, so its other settings stay as the list had them.
    ui::TFont font = list->TextFont();
    font.Size = lumo::FontSizeFromHeight(22);
    list->SetTextFont(font);
    return list;
}

void SetProcessNames(lumo::FXLinearStringsList& list, const std::wstring& name) {
    list.SetItems({name});
}

} // namespace vex
