#pragma once
// The application object: main form, message loop, nested pumping, termination and the
// report of exceptions that no handler caught.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

namespace ui {

class TForm;

class TApplication {
public:
    // Becomes the report of exceptions that escape any window's message handler.
    TApplication();
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* form) { FMainForm = form; }
    // Whether Run shows the main form first.
    bool ShowMainForm = true;
    // The main form owns the taskbar button; there is no hidden application window.
    std::wstring Title = L"";

    // Runs the loop until Terminate or WM_QUIT.
    void Run();
    // Dispatches every pending message, then returns.
    void ProcessMessages();
    // Handles one message, waiting for it; false once the loop is to end.
    bool HandleMessage();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // Replaces the default report (a message box with the exception's text).
    std::function<void(std::exception_ptr)> OnException;
    void HandleException(std::exception_ptr error);

private:
    bool ProcessMessage(MSG& msg);
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

TApplication& Application();
// Reports an exception that escaped a message handler.
void HandleException(std::exception_ptr error);
// Makes sure the application's report is the one windows use (called before windows are made).
void EnsureExceptionReport();

} // namespace ui
