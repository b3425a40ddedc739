#pragma once
// The wizard's decisions, free of any window: which page follows which, what showing a page
// does, the navigation button of each page and the ticks of the timed removal.
#include <cstdint>
#include <string>
#include <string_view>

namespace vex::wizard {

// Pages are told apart by their Tag.
enum TPage : std::uint8_t {
    NoPage = 0,
    PageWelcome = 1,
    PageProcesses = 2,
    PageUninstall = 3,
    PageSuccess = 4,
    PageError = 5,
};

struct TNextPage {
    std::uint8_t Page = NoPage; // NoPage: stay
    bool Finish = false;        // Success or Error: close after finishing, now
};

// The page the navigation button leads to from page.
TNextPage NextPageFor(std::uint8_t page, bool processRunning);

struct TShowPage {
    std::uint8_t Shown = NoPage;   // the page that ends up in front; NoPage: nothing happens
    bool ListProcesses = false;    // the Uninstall page turned into the Processes page
    bool RestoreCheckMark = false; // the check box takes RemoveProgramData
    bool StartRemoval = false;     // RemoveProgramData takes the check box; the timer starts
    bool Slide = false;            // false: the page is already in front and stays in place
};

// What ShowPage(page) does while currentPage is in front.
TShowPage DecideShowPage(std::uint8_t page, std::uint8_t currentPage, bool processRunning);

enum class TPageRole {
    Old,    // slides out of sight under the new one, hidden when the slide ends
    New,    // slides in
    Hidden, // hidden at once
    Stays,  // already in front and shown again: untouched
};

// The part a page control with tag plays when shown is shown while currentPage is in front.
TPageRole RoleOf(std::uint8_t tag, std::uint8_t currentPage, std::uint8_t shown);

struct TNavigation {
    bool Visible = false;
    std::wstring_view Caption;
};

TNavigation NavigationFor(std::uint8_t page);

// Enter presses the navigation button only where a click could.
bool EnterPresses(bool visible, bool enabled);

struct TUninstallTick {
    int Progress = 0;  // the bar's value on this tick
    int Step = 0;      // UninstallStep after the tick
    int RunStep = 0;   // the removal step to run (0: none)
    bool Done = false; // UninstallDone is called on this tick
};

// One tick of the timed removal, from the last step started and whether a step failed. After
// a failed file removal the uninstall record is kept, so that a second run can finish the job.
TUninstallTick NextUninstallTick(int uninstallStep, bool uninstallFailed);

// The bar's value for a step: 0, 33, 67, 100.
int ProgressFor(int uninstallStep);

// The page that ends the removal.
std::uint8_t PageAfterRemoval(bool uninstallFailed);

// The texts of the pages.
inline constexpr std::wstring_view kCaptionFormat = L"%s Uninstaller";
inline constexpr std::wstring_view kTitleFormat = L"Welcome to %s uninstaller";
inline constexpr std::wstring_view kWelcomeDescription =
    L"This application will help you uninstall this program from your computer and automatically "
    L"remove any leftover files. To continue press uninstall.";
inline constexpr std::wstring_view kRemoveDataOption = L"Remove leftover program data";
inline constexpr std::wstring_view kProcessesTitle = L"The following processes need to be closed";
inline constexpr std::wstring_view kProcessesDescription =
    L"The following processes are interrupting the installation. Please save any work you may have, "
    L"and close the applications.";
inline constexpr std::wstring_view kTerminateAll = L"Terminate All";
inline constexpr std::wstring_view kUninstalling = L"Uninstalling....";
inline constexpr std::wstring_view kStepLabels[3] = {L"| Prepare", L"| Delete Files", L"| Remove Records"};
inline constexpr std::wstring_view kSuccessTitle = L"The application was successfully uninstalled";
inline constexpr std::wstring_view kSuccessDescription =
    L"The application has been successfully removed from your computer! You may now close this window";
inline constexpr std::wstring_view kErrorTitle = L"The uninstallation process has failed";
inline constexpr std::wstring_view kErrorDescription =
    L"Try checking if any of the files are open and close them if they are. Than retry the uninstall "
    L"process. If that still doesn't work, please restart your computer and try again.";

// The glyphs of the pages (code points of the icon font).
inline constexpr wchar_t kGlyphProcesses = 0xF259;
inline constexpr wchar_t kGlyphTerminate = 0xEA39;
inline constexpr wchar_t kGlyphUninstall = 0xE107;
inline constexpr wchar_t kGlyphSuccessBack = 0xEA3A;
inline constexpr wchar_t kGlyphSuccessFront = 0xE73E;
inline constexpr wchar_t kGlyphError = 0xEA39;

// Where the step labels stand on the Uninstall page (left, top).
struct TPoint {
    int X, Y;
};
inline constexpr TPoint kStepLabelPositions[3] = {{16, 177}, {153, 173}, {305, 173}};

// "%s" in format replaced by name (the first one only).
std::wstring Formatted(std::wstring_view format, std::wstring_view name);

} // namespace vex::wizard
