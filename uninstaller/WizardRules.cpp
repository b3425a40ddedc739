/*
 * Pure rules for the wizard, taking page tags and flags and returning plain structs the window
 * code acts on. The button target, what showing a page does, each control's part in the slide and
 * each tick of the three-step removal are decided here.
 */
#include "WizardRules.h"

#include <algorithm>

namespace vex::wizard {

TNextPage NextPageFor(std::uint8_t page, bool processRunning) {
    switch (page) {
    case PageWelcome:
        return {PageUninstall, false}; // which turns into the Processes page while the program runs
    case PageProcesses:
        // While a process still runs, the button leaves the Processes page where it is; once none
        // runs it goes on to Uninstall.
        return {processRunning ? std::uint8_t(NoPage) : std::uint8_t(PageUninstall), false};
    case PageSuccess:
    case PageError:
        return {NoPage, true};
    default:
        // Any other tag moves to the next one, e.g. Uninstall (3) gives 4, Success.
        return {static_cast<std::uint8_t>(page + 1), false};
    }
}

TShowPage DecideShowPage(std::uint8_t page, std::uint8_t currentPage, bool processRunning) {
    TShowPage decision;
    if (page == NoPage)
        return decision;
    // Recurses once with Processes, which never comes back to this branch, then marks that the
    // list must be filled.
    if (page == PageUninstall && processRunning) {
        decision = DecideShowPage(PageProcesses, currentPage, processRunning);
        decision.ListProcesses = true;
        return decision;
    }
    decision.Shown = page;
    decision.RestoreCheckMark = page == PageWelcome;
    decision.StartRemoval = page == PageUninstall;
    decision.Slide = page != currentPage;
    return decision;
}

TPageRole RoleOf(std::uint8_t tag, std::uint8_t currentPage, std::uint8_t shown) {
    // Showing the page already in front leaves every control untouched, whatever its tag.
    if (shown == currentPage)
        return TPageRole::Stays;
    if (tag == currentPage)
        return TPageRole::Old;
    if (tag == shown)
        return TPageRole::New;
    return TPageRole::Hidden;
}

TNavigation NavigationFor(std::uint8_t page) {
    switch (page) {
    case PageWelcome:
        return {true, L"Uninstall"};
    case PageUninstall:
        return {false, L"Next"};
    case PageSuccess:
    case PageError:
        return {true, L"Close"};
    default:
        return {true, L"Next"};
    }
}

bool EnterPresses(bool visible, bool enabled) {
    return visible && enabled;
}

int ProgressFor(int uninstallStep) {
    const int step = std::clamp(uninstallStep, 0, 3);
    // Integer rounding: step 1 gives 203 / 6 = 33, step 2 gives 403 / 6 = 67, step 3 gives 603 / 6
    // = 100.
    return (step * 200 + 3) / 6; // step / 3 * 100, rounded
}

TUninstallTick NextUninstallTick(int uninstallStep, bool uninstallFailed) {
    TUninstallTick tick;
    tick.Progress = ProgressFor(uninstallStep);
    tick.Step = uninstallStep + 1;
    tick.Done = tick.Step > 3 || uninstallFailed;
    // For example, a failure after step 2 gives Step 3, Done true and RunStep 0, so step 3 is
    // never run.
    const bool keepRecord = uninstallFailed && tick.Step == 3;
    tick.RunStep = tick.Step >= 1 && tick.Step <= 3 && !keepRecord ? tick.Step : 0;
    return tick;
}

std::uint8_t PageAfterRemoval(bool uninstallFailed) {
    return uninstallFailed ? PageError : PageSuccess;
}

std::wstring Formatted(std::wstring_view format, std::wstring_view name) {
    std::wstring text(format);
    if (const auto at = text.find(L"%s"); at != std::wstring::npos)
        text.replace(at, 2, name);
    return text;
}

} // namespace vex::wizard
