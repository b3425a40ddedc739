/*
 * Replays scripted sequences of browser navigation events through rt::TNavigationTracker. It
 * checks at which event a requested navigation ends, and whether it ends as Loaded or Replaced.
 * Play turns each TEvent into the matching tracker call on a fresh tracker. It records the index
 * of every event whose call returned an end; only Answered, Loaded and MainFrameStopped can return
 * one. A second test shows that after Ended, no later event reports an end.
 */
#include "runtime/NavigationRules.h"

#include <gtest/gtest.h>

#include <vector>

using rt::TNavigationEnd;
using rt::TNavigationTracker;

namespace {

// There is one step per tracker call, so a script reads in the order the tracker sees the events.
enum class TStep { Ask, Answer, AnswerEarlier, Commit, Load, Stop };

struct TEvent {
    TStep Step;
    // This is the document id passed to Answered, AnsweredEarlier, MainFrameCommitted and Loaded.
    // Steps that take no id leave it empty.
    const char* Loader = "";
};

struct TEnding {
    std::size_t At; // index of the event that ends the navigation
    TNavigationEnd End;
};

// Every end the events give, with the event that gave it.
std::vector<TEnding> Play(const std::vector<TEvent>& events) {
    // A new tracker for each script keeps one case's state out of the next.
    TNavigationTracker tracker;
    std::vector<TEnding> endings;
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::optional<TNavigationEnd> end;
        switch (events[i].Step) {
        case TStep::Ask:
            tracker.Asked();
            break;
        case TStep::Answer:
            end = tracker.Answered(events[i].Loader);
            break;
        case TStep::AnswerEarlier:
            tracker.AnsweredEarlier(events[i].Loader);
            break;
        case TStep::Commit:
            tracker.MainFrameCommitted(events[i].Loader);
            break;
        case TStep::Load:
            end = tracker.Loaded(events[i].Loader);
            break;
        case TStep::Stop:
            end = tracker.MainFrameStopped();
            break;
        }
        // An empty optional means the event did not settle the navigation, so it adds no ending.
        if (end)
            endings.push_back({i, *end});
    }
    return endings;
}

} // namespace

TEST(NavigationRules, ANavigationEndsOnceAtTheEventThatSettlesIt) {
    using S = TStep;
    constexpr auto Loaded = TNavigationEnd::Loaded;
    constexpr auto Replaced = TNavigationEnd::Replaced;
    // Endings lists the expected (event index, end) pairs, counted from zero into Events. An
    // answer with an empty loader ends the navigation at once. Answered ends it if its document
    // already loaded. After the answer, a stop ends it only once a commit has followed the answer:
    // Loaded if the answered document committed first, Replaced if another did. Commits and loads
    // of earlier answers do not count.
    const struct {
        const char* Name;
        std::vector<TEvent> Events;
        std::vector<std::pair<std::size_t, TNavigationEnd>> Endings;
    } cases[] = {
        {"its own load",
         {{S::Ask}, {S::Answer, "A"}, {S::Commit, "A"}, {S::Load, "A"}, {S::Stop}},
         {{3, Loaded}}},
        {"its load before the answer",
         {{S::Ask}, {S::Commit, "A"}, {S::Load, "A"}, {S::Answer, "A"}},
         {{3, Loaded}}},
        {"the same document", {{S::Ask}, {S::Answer, ""}}, {{1, Loaded}}},
        {"the page moves on before its load",
         {{S::Ask}, {S::Answer, "A"}, {S::Commit, "A"}, {S::Commit, "B"}, {S::Load, "B"}, {S::Stop}},
         {{5, Loaded}}},
        {"another document takes the frame after the answer",
         {{S::Ask}, {S::Answer, "A"}, {S::Commit, "B"}, {S::Load, "B"}, {S::Stop}},
         {{4, Replaced}}},
        {"the stop of a document from before the answer",
         {{S::Ask}, {S::Commit, "X"}, {S::Answer, "A"}, {S::Stop}, {S::Commit, "A"}, {S::Load, "A"}},
         {{5, Loaded}}},
        {"a stop before the answer", {{S::Ask}, {S::Stop}, {S::Answer, "A"}, {S::Load, "A"}}, {{3, Loaded}}},
        {"a navigation asked for earlier commits after the answer",
         {{S::Ask},
          {S::Ask},
          {S::AnswerEarlier, "E"},
          {S::Answer, "A"},
          {S::Commit, "E"},
          {S::Load, "E"},
          {S::Stop},
          {S::Commit, "A"},
          {S::Load, "A"}},
         {{8, Loaded}}},
        {"one answered before the next was asked commits after the next's answer",
         {{S::Ask},
          {S::Answer, "E"},
          {S::Ask},
          {S::Answer, "A"},
          {S::Commit, "E"},
          {S::Stop},
          {S::Commit, "A"},
          {S::Load, "A"}},
         {{7, Loaded}}},
        {"a load of the earlier one does not end the later",
         {{S::Ask}, {S::Answer, "E"}, {S::Ask}, {S::Load, "E"}, {S::Answer, "A"}, {S::Load, "A"}},
         {{5, Loaded}}},
        {"two navigations, one after the other",
         {{S::Ask},
          {S::Answer, "A"},
          {S::Load, "A"},
          {S::Ask},
          {S::Answer, "B"},
          {S::Commit, "B"},
          {S::Stop}},
         {{2, Loaded}, {6, Loaded}}},
    };
    // The count is checked first, so an extra or missing end fails the case rather than only a
    // mismatched pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto endings = Play(c.Events);
        ASSERT_EQ(endings.size(), c.Endings.size());
        for (std::size_t i = 0; i < endings.size(); ++i) {
            EXPECT_EQ(endings[i].At, c.Endings[i].first);
            EXPECT_EQ(endings[i].End, c.Endings[i].second);
        }
    }
}

TEST(NavigationRules, NothingEndsANavigationThatEndedOtherwise) {
    TNavigationTracker tracker;
    tracker.Asked();
    // Answered returns nothing while the answered document has not loaded.
    EXPECT_FALSE(tracker.Answered("A"));
    // Ended settles the navigation from outside. After it, a commit by another document, the load
    // of the answered one and a stop all report no end.
    tracker.Ended();
    tracker.MainFrameCommitted("B");
    EXPECT_FALSE(tracker.Loaded("A"));
    EXPECT_FALSE(tracker.MainFrameStopped());
}
