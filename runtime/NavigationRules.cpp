#include "NavigationRules.h"

#include <algorithm>

namespace rt {
namespace {

// The page's last documents, by loader: enough for the navigations under way at once.
void Remember(std::vector<std::string>& loaders, const std::string& loader) {
    loaders.push_back(loader);
    if (loaders.size() > 16)
        loaders.erase(loaders.begin());
}

bool Holds(const std::vector<std::string>& loaders, const std::string& loader) {
    return std::find(loaders.begin(), loaders.end(), loader) != loaders.end();
}

} // namespace

void TNavigationTracker::Asked() {
    if (!FExpected.empty())
        Remember(FEarlier, FExpected); // it may still commit, as ours
    FWaiting = true;
    FAnswered = false;
    FOtherCommitSinceAnswer = false;
    FExpected.clear();
}

std::optional<TNavigationEnd> TNavigationTracker::Answered(const std::string& loader) {
    if (!FWaiting)
        return {};
    FAnswered = true;
    FExpected = loader;
    // The same document, or its load came before the answer.
    if (loader.empty() || Holds(FLoaded, loader))
        return End(TNavigationEnd::Loaded);
    return {};
}

void TNavigationTracker::AnsweredEarlier(const std::string& loader) {
    if (!loader.empty())
        Remember(FEarlier, loader);
}

void TNavigationTracker::MainFrameCommitted(const std::string& loader) {
    Remember(FCommitted, loader);
    if (FWaiting && FAnswered && loader != FExpected && !Holds(FEarlier, loader))
        FOtherCommitSinceAnswer = true;
}

std::optional<TNavigationEnd> TNavigationTracker::Loaded(const std::string& loader) {
    Remember(FLoaded, loader);
    if (FWaiting && FAnswered && loader == FExpected)
        return End(TNavigationEnd::Loaded);
    return {};
}

// A stop before its own document or another one has committed belongs to an earlier document:
// this one is still to come.
std::optional<TNavigationEnd> TNavigationTracker::MainFrameStopped() {
    if (!FWaiting || !FAnswered)
        return {};
    if (Holds(FCommitted, FExpected))
        return End(TNavigationEnd::Loaded);
    if (FOtherCommitSinceAnswer)
        return End(TNavigationEnd::Replaced);
    return {};
}

std::optional<TNavigationEnd> TNavigationTracker::End(TNavigationEnd end) {
    FWaiting = false;
    return end;
}

} // namespace rt
