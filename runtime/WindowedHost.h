#pragma once
// Windowed hosting under Wine: the browser draws the page in an X window of its own, which our
// native helper (runtime/x11/md_xhost.c) keeps inside the web view's window. This side starts
// the helper, tells it the view's geometry, visibility and focus, and learns whether it took the
// browser's window.
#include <windows.h>

#include <memory>
#include <string>

#include "common/WinHandles.h"

namespace rt {

// How pages are shown: windowed where the browser's window can be taken and Wine will not
// paint over it, the screencast elsewhere (the reason written to the log). MELODECK_VIEW_MODE
// ("windowed" or "screencast") forces one in development builds.
enum class TViewMode { Windowed, Screencast };
TViewMode ChooseViewMode(const std::wstring& logFolder);
// Adds a line to the runtime's log in the profile folder.
void RuntimeLog(const std::wstring& folder, const std::string& line);

// Wine copies a moved window's pixels on the X side and waits for the X server's word on them,
// which never comes while a browser window lies in them: the window and its ancestors below
// the top-level window are moved without copying, as long as one view needs it.
void MoveWithoutCopyingBits(HWND window);
void ReleaseMoveWithoutCopyingBits(HWND window);

class TWindowedHost {
public:
    enum class TState { Waiting, Taken, Failed };

    // Starts the helper for the browser window titled `windowName`, to be kept inside `view`
    // (a child window; the helper works on its top-level window's X window). Null when it
    // cannot start: no X window to take, no helper, no pipe.
    static std::unique_ptr<TWindowedHost> Start(HWND view, const std::string& windowName,
                                                const std::wstring& folder);
    ~TWindowedHost();
    TWindowedHost(const TWindowedHost&) = delete;
    TWindowedHost& operator=(const TWindowedHost&) = delete;

    // Whether the helper has taken the browser's window; Failed once it reported that it
    // could not, or went.
    TState Poll();
    // Sends the view's place in its top-level window when it changed.
    void Place();
    void SetVisible(bool visible);
    // Gives the browser's window the keyboard.
    void Focus();
    const std::string& Failure() const { return FFailure; }

private:
    TWindowedHost(HWND view, std::wstring statusFile) : FView(view), FStatusFile(std::move(statusFile)) {}
    bool Send(const std::string& line);

    HWND FView;
    std::wstring FStatusFile;
    vex::UniqueFileHandle FCommands;
    TState FState = TState::Waiting;
    std::string FFailure;
    RECT FPlaced{};
    bool FPlacedOnce = false;
    int FVisible = -1;
};

} // namespace rt
