#pragma once
// The Processes page's list, kept in a unit of its own: the list's header and the progress
// bar's cannot be included together (both declare an orientation type).
#include <string>

#include "ui/Controls.h"

namespace lumo {
class FXLinearStringsList;
}

namespace vex {

// A wrapping list of names, 150 wide, read by screen readers, filling what parent has left
// (margins 10).
lumo::FXLinearStringsList* NewProcessList(ui::TComponent* owner, ui::TWinControl* parent);
void SetProcessNames(lumo::FXLinearStringsList& list, const std::wstring& name);

} // namespace vex
