#pragma once
// When a navigation asked for over the protocol is over. It waits for the load of the document
// the browser answered with, but that load never comes when the page goes on to another document
// first (a script, a refresh) or another document takes the frame after the answer: the main
// frame's stop then ends it. Fed the answers and events of one page in the order they arrive.
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class TNavigationEnd {
    Loaded,   // its document (or, once it had committed, the one the page went on to) has loaded
    Replaced, // after the answer, a document not asked for by us took the frame before this one
};

class TNavigationTracker {
public:
    // A navigation is asked for; one asked before it is no longer waited on.
    void Asked();
    // The browser's answer for it: the document it loads (empty when no new document loads).
    std::optional<TNavigationEnd> Answered(const std::string& loader);
    // The answer for a navigation asked for earlier: its document commits as ours, not as another's.
    void AnsweredEarlier(const std::string& loader);
    void MainFrameCommitted(const std::string& loader);
    std::optional<TNavigationEnd> Loaded(const std::string& loader);
    std::optional<TNavigationEnd> MainFrameStopped();
    // Over for another reason: the browser refused it, or it ended otherwise.
    void Ended() { FWaiting = false; }

private:
    std::optional<TNavigationEnd> End(TNavigationEnd end);
    bool FWaiting = false, FAnswered = false;
    bool FOtherCommitSinceAnswer = false;
    std::string FExpected;
    std::vector<std::string> FLoaded, FCommitted, FEarlier;
};

} // namespace rt
