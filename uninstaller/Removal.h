#pragma once
// The removal: the running-program check, the three steps Prepare, Delete Files and Remove
// Records, and the finish procedure that ends the program (and can delete the uninstaller).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/Vex.Windows.h"

namespace vex {

extern int UninstallStep;
extern bool UninstallFailed;
extern bool UninstallSucceeded;
extern bool Closing;
extern TProcess FoundProcess;

// What the removal tells beyond success or failure: a folder it kept and why (Kept), or why a
// part of it failed (Failure). Shown below the result page's text and written to the console.
enum class TRemovalNote { Kept, Failure };
extern std::vector<std::pair<TRemovalNote, std::wstring>> RemovalNotes;
void AddRemovalNote(TRemovalNote kind, const std::wstring& text);
// The notes of one kind, one a line.
std::wstring RemovalNoteText(bool failures);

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
// With AutoDelete: starts, once, the command that deletes this executable (and its own
// temporary folder) after it ended. Every way out of the program runs it.
void ScheduleSelfDelete();
extern std::function<bool()> CloseWizard;
// The exit code the finish procedure set (1 until it ran): the wizard's message loop ends with it.
extern int FinishExitCode;

} // namespace vex
