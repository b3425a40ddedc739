#pragma once
// The removal: the running-program check, the three steps Prepare, Delete Files and Remove
// Records, and the finish procedure that ends the program (and can delete the uninstaller).
#include <functional>
#include <string>

#include "common/Vex.Windows.h"

namespace vex {

extern int UninstallStep;
extern bool UninstallFailed;
extern bool UninstallSucceeded;
extern bool Closing;
extern TProcess FoundProcess;

// Steps 1 to 3; any other number does nothing.
void RunUninstallStep(int step);
void DeleteUninstallRecord();

// A process of this session whose executable is the installed program; fills FoundProcess.
bool AppProcessRunning();
// Ends FoundProcess, after checking that its id still belongs to that executable.
bool TerminateFoundProcess();

// Ends the program (exit code 0 after a successful removal, else 1), or closes the wizard
// window through CloseWizard when that is set and shows.
void FinishUninstall();
void FinishIfAutoClose();
extern std::function<bool()> CloseWizard;
// The exit code the finish procedure set (1 until it ran): the wizard's message loop ends with it.
extern int FinishExitCode;

} // namespace vex
