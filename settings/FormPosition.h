#pragma once
// The window reopens where the user left it: normal bounds and state in an INI file.
#include <string>

#include "ui/Forms.h"

namespace vex {

// Load reads the file into the window (centred when there is no file); otherwise the window
// is written into it. With closing, a saved window is left in the normal state.
void PersistFormPosition(ui::TForm& form, const std::wstring& fileName, bool load, bool closing);

} // namespace vex
