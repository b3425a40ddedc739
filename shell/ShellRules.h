#pragma once
// The shell's decisions that need no window: the error pane's status names, which stored or
// configured addresses it accepts, and the extension folder synchronisation plan.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace melodeck {

// The name the error pane shows for a web error status; empty for 0 and 9, which show the page.
std::wstring ErrorStatusName(int webErrorStatus);
bool ShowsPage(int webErrorStatus);

// A home address the shell may be pointed at: "https://host/..." ending in "/", or plain
// http on the loopback interface (the local demo and tests).
bool AcceptableHomeUrl(std::wstring_view url);

// A version service the shell may be pointed at instead of the maker's: https on the loopback
// interface only (the local service of the demo).
bool AcceptableLocalUpdateEndpoint(std::wstring_view url);

// The last location is resumed only under the home address (exact, case-sensitive prefix).
bool StartsWithHome(std::wstring_view url, std::wstring_view home);

// The daily check is due when none was made (0) or a whole day lies between the last one and
// now, counted either way (a clock set back counts too). Times are days since 1899-12-30.
bool UpdateCheckDue(double lastCheck, double now);

// The page zoom a stored value stands for: limited to 0.5..4; a value that is no number at all
// (NaN, infinite) is the default 1.
double LimitZoom(double zoom);
// The settings slider's position for a stored zoom: the limited zoom in percent, halves going to
// the even neighbour.
int ZoomSliderPosition(double zoom);

// The error pane's name for a failed browser process (the runtime's process-failed kinds).
std::wstring ProcessFailedName(int processFailedKind);

// A browser that fails is brought back on its own a few times a minute at most; past that the
// error pane stays, so a page that crashes its renderer at once does not loop for ever.
class TRecoveryBudget {
public:
    static constexpr std::size_t kPerMinute = 3;
    // True, and counted, when a recovery at nowMs (a monotonic clock) stays within the budget.
    bool Take(unsigned long long nowMs);

private:
    std::vector<unsigned long long> FTaken;
};

struct TExtensionSyncPlan {
    std::vector<std::wstring> Install; // folder names, in folder order
    std::vector<std::wstring> Remove;  // identifiers, in list order
    std::vector<std::wstring> Known;   // the new list
    bool Changed = false;
};

// known: the names installed before; folders: the extension folder's subfolder names.
TExtensionSyncPlan PlanExtensionSync(const std::vector<std::wstring>& known,
                                     const std::vector<std::wstring>& folders);

} // namespace melodeck
