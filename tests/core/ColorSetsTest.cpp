/*
 * Tests the theme colour containers. The "sets" classes hold light and dark variants, or variants
 * per interaction state, of each colour, and the "set" classes hold one theme's colours, filled by
 * LoadFrom with a dark flag. Writes to the sets classes call UpdateTheme on the owner given at
 * construction, unless that owner reports Loading. The two fake owners count those calls. Assign
 * between classes copies only the properties that both sides publish.
 */
#include "toolkit/ColorSets.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Adds 1 for each UpdateTheme(true) and 1000 for each UpdateTheme(false), so a small count such as
// 3 also proves that every notification asked for children to update; IsLoading is what Loading()
// reports.
struct RecordingOwner : IFXComponent, IFXLoading {
    int Updates = 0;
    bool IsLoading = false;
    void UpdateTheme(bool UpdateChildren) override { Updates += UpdateChildren ? 1 : 1000; }
    bool Loading() const override { return IsLoading; }
};

// Implements only IFXComponent and counts every UpdateTheme call, showing that an owner without
// the loading interface is still notified.
struct ThemeOnlyOwner : IFXComponent {
    int Updates = 0;
    void UpdateTheme(bool) override { ++Updates; }
};

} // namespace

TEST(ColorSets, ConstructorDefaults) {
    const FXColorSets plain;
    EXPECT_EQ(plain.Accent(), 13924352);
    EXPECT_EQ(plain.LightBackGround(), 0xF3F3F3);
    EXPECT_EQ(plain.LightForeGround(), 0x1B1B1A);
    EXPECT_EQ(plain.DarkBackGround(), 0x202020);
    EXPECT_EQ(plain.DarkForeGround(), 0xFFFFFF);
    EXPECT_FALSE(plain.Enabled());

    // Passing true as the second argument switches both background defaults to the interior pair,
    // while the foregrounds keep their normal defaults.
    const FXColorSets interior(nullptr, true);
    EXPECT_EQ(interior.LightBackGround(), 0xFBFBFB);
    EXPECT_EQ(interior.DarkBackGround(), 0x2B2B2B);
    EXPECT_EQ(interior.LightForeGround(), 0x1B1B1A);

    // Complete sets carry the normal and the interior backgrounds side by side, each with its own
    // default.
    const FXCompleteColorSets complete;
    EXPECT_EQ(complete.LightBackGround(), 0xF3F3F3);
    EXPECT_EQ(complete.LightBackGroundInterior(), 0xFBFBFB);
    EXPECT_EQ(complete.DarkBackGroundInterior(), 0x2B2B2B);

    // A resolved set starts with the accent default but with zero background and foreground until
    // LoadFrom fills them.
    const FXColorSet set;
    EXPECT_EQ(set.Accent(), 13924352);
    EXPECT_EQ(set.BackGround(), 0);
    EXPECT_EQ(set.ForeGround(), 0);

    // The six gray indices are light None, Hover, Press, then dark None, Hover, Press; for example
    // dark Press is index 3 + 2 = 5, which StateLookups reads back as 0x8D8987.
    const FXSingleColorStateSets gray;
    const TColor grayExpected[] = {0x8B8B8B, 0x9F9F9F, 0x757575, 0xA29F9D, 0xB7B5B3, 0x8D8987};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gray.Color(i), grayExpected[i]);
    }

    // Twelve entries, indexed as (dark ? 6 : 0) + (foreground ? 3 : 0) + state, the formula
    // StateLookups uses.
    const FXColorStateSets states;
    const TColor stateExpected[] = {9145227,  10461087, 7697781, 1776411,  1776411,  8882055,
                                    10657693, 12039603, 9275783, 16777215, 16777215, 13553358};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states.Color(i), stateExpected[i]);
    }
    EXPECT_EQ(states.Accent(), 13924352);
}

TEST(ColorSets, ResolutionForEachTheme) {
    FXCompleteColorSets sets;
    // Index 0 is the accent, which is shared by both themes, so a single write shows up in both
    // loops.
    sets.SetColor(0, 0x010203);
    FXCompleteColorSet set;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Reloading on each pass switches the same target between the light and dark columns.
        set.LoadFrom(sets, dark);
        EXPECT_EQ(set.Accent(), 0x010203);
        EXPECT_EQ(set.BackGround(), dark ? 0x202020 : 0xF3F3F3);
        EXPECT_EQ(set.ForeGround(), dark ? 0xFFFFFF : 0x1B1B1A);
        EXPECT_EQ(set.BackGroundInterior(), dark ? 0x2B2B2B : 0xFBFBFB);
        // Roles: 0 accent, 1 foreground, 2 background, 3 interior, others 0.
        const TColor roles[] = {set.Accent(), set.ForeGround(), set.BackGround(), set.BackGroundInterior(),
                                0};
        // Role 4 is past the last role and reads 0 from both lookups, as does -1 on the sets
        // below.
        for (int role = 0; role < 5; ++role) {
            SCOPED_TRACE(role);
            EXPECT_EQ(sets.GetColor(role, dark), roles[role]);
            EXPECT_EQ(set.GetColor(role), roles[role]);
        }
        EXPECT_EQ(sets.GetColor(-1, dark), 0);
    }

    // A plain set has no interior role; loading it from plain sets leaves the interior alone.
    const FXColorSets plain;
    // Plain sets have no index 3, so the lookup falls through to 0 rather than to an interior
    // colour.
    EXPECT_EQ(plain.GetColor(3, false), 0);
    FXColorSet plainSet;
    // The dark background is copied from the plain sets, but the interior slot is left at its zero
    // default.
    plainSet.LoadFrom(plain, true);
    EXPECT_EQ(plainSet.GetColor(3), 0);
    EXPECT_EQ(plainSet.BackGround(), 0x202020);
}

TEST(ColorSets, StateLookups) {
    FXSingleColorStateSets gray;
    EXPECT_EQ(gray.GetColor(false, FXControlState::Hover), 0x9F9F9F);
    EXPECT_EQ(gray.GetColor(true, FXControlState::Press), 0x8D8987);

    FXSingleColorStateSet single;
    single.SetAccent(0x111111);
    // Loading with dark = true copies gray indices 3 to 5 into None, Hover and Press.
    single.LoadFrom(gray, true);
    EXPECT_EQ(single.Accent(), 0x111111); // the accent is not copied
    EXPECT_EQ(single.GetColor(FXControlState::None), 0xA29F9D);
    EXPECT_EQ(single.GetColor(FXControlState::Hover), 0xB7B5B3);
    EXPECT_EQ(single.GetColor(FXControlState::Press), 0x8D8987);

    FXSingleColorStateSet copy;
    // Loading from another single set, unlike loading from sets, also brings the accent over.
    copy.LoadFrom(single);
    EXPECT_EQ(copy.Accent(), 0x111111);
    EXPECT_EQ(copy.GetColor(FXControlState::Press), 0x8D8987);

    FXColorStateSets states;
    FXColorStateSet state;
    for (const bool dark : {false, true})
        for (const bool fore : {false, true})
            for (const auto s : {FXControlState::None, FXControlState::Hover, FXControlState::Press}) {
                // For example, a dark foreground colour lands at 6 + 3 plus the state's ordinal.
                const int index = (dark ? 6 : 0) + (fore ? 3 : 0) + static_cast<int>(s);
                SCOPED_TRACE(index);
                // Each index gets a distinct value, so a wrong index would show up as a wrong
                // colour. The resolved state is reloaded after each write so that it reflects the
                // value just stored.
                states.SetColor(index, 0x100 + index);
                EXPECT_EQ(states.GetColor(dark, fore, s), 0x100 + index);
                state.LoadFrom(states, dark);
                EXPECT_EQ(state.GetColor(fore, s), 0x100 + index);
            }
}

TEST(ColorSets, AccentInteractStates) {
    FXSingleColorStateSet accent;
    // None keeps the colour; Hover and Press shift every channel by +25 and -25 with clamping, so
    // (250, 10, 128) becomes (255, 35, 153) and (225, 0, 103).
    LoadAccentInteractStates(accent, ColorFromRGB(250, 10, 128));
    EXPECT_EQ(accent.None(), ColorFromRGB(250, 10, 128));
    EXPECT_EQ(accent.Hover(), ColorFromRGB(255, 35, 153));
    EXPECT_EQ(accent.Press(), ColorFromRGB(225, 0, 103));
}

TEST(ColorSets, WritesNotifyTheOwnerUnlessItIsLoading) {
    RecordingOwner owner;
    FXColorSets sets(&owner);
    // Writing the same light background back still counts as one notification.
    sets.SetColor(1, sets.LightBackGround()); // setters notify even without a change
    EXPECT_EQ(owner.Updates, 1);
    sets.SetEnabled(true);
    sets.SetEnabled(true); // Enabled only on a change
    EXPECT_EQ(owner.Updates, 2);
    sets.SetColor(5, 0); // no such index: nothing written, nothing told
    EXPECT_EQ(owner.Updates, 2);

    // While the owner reports loading, the value is stored but the owner is not told.
    owner.IsLoading = true;
    sets.SetColor(0, 0x123456);
    EXPECT_EQ(owner.Updates, 2);
    EXPECT_EQ(sets.Accent(), 0x123456);
    owner.IsLoading = false;
    sets.SetColor(0, 0x654321);
    EXPECT_EQ(owner.Updates, 3);

    ThemeOnlyOwner plainOwner; // an owner that is never loading
    FXCompleteColorSets complete(&plainOwner);
    // The interior setters of complete sets notify in the same way as the colour indices.
    complete.SetDarkBackGroundInterior(1);
    EXPECT_EQ(plainOwner.Updates, 1);

    // Resolved sets do not notify.
    FXColorSet set(&owner);
    set.SetBackGround(5);
    EXPECT_EQ(owner.Updates, 3);

    FXColorSets orphan; // no owner: changes silently
    orphan.SetColor(0, 1);
    EXPECT_EQ(orphan.Accent(), 1);
}

TEST(ColorSets, AssignCopiesTheNamesBothPublish) {
    FXCompleteColorSet system;
    system.SetAccent(0x0000AA);
    system.SetBackGround(0x0000BB);
    system.SetForeGround(0x0000CC);
    system.SetBackGroundInterior(0x0000DD);

    FXColorSet draw; // no interior: the other three come over
    // Assign matches properties by name, so the resolved target takes the accent, background and
    // foreground and ignores the interior it lacks.
    draw.Assign(system);
    EXPECT_EQ(draw.Accent(), 0x0000AA);
    EXPECT_EQ(draw.BackGround(), 0x0000BB);
    EXPECT_EQ(draw.ForeGround(), 0x0000CC);

    FXCompleteColorSet back;
    back.Assign(draw); // the interior is not published by the source: it stays
    EXPECT_EQ(back.BackGroundInterior(), 0);
    EXPECT_EQ(back.ForeGround(), 0x0000CC);

    // Sets to sets: Enabled and the colours travel; each write notifies the target's owner.
    RecordingOwner owner;
    FXCompleteColorSets source;
    source.SetEnabled(true);
    source.SetLightBackGroundInterior(0x0000EE);
    FXColorSets target(&owner);
    target.Assign(source);
    EXPECT_TRUE(target.Enabled());
    EXPECT_EQ(target.LightBackGround(), source.LightBackGround());
    // One notification for Enabled plus one for each of the five colours that plain sets publish
    // (the accent and four light/dark colours); the source's interiors have no counterpart here.
    EXPECT_EQ(owner.Updates, 1 + 5);

    // Names differ in letter case only between some state classes; matching ignores case.
    ASSERT_NE(target.FindProperty(L"lightbackground"), nullptr);
    // The interior name is not a property of plain sets, so lookup gives nullptr.
    EXPECT_EQ(target.FindProperty(L"LightBackGroundInterior"), nullptr);

    // A set to sets of another shape: only the accent and Enabled are shared.
    FXColorStateSets states;
    states.SetAccent(0x0000FF);
    FXColorSets other;
    // Only the accent and Enabled exist on both shapes; the target's light background keeps its
    // default.
    other.Assign(states);
    EXPECT_EQ(other.Accent(), 0x0000FF);
    EXPECT_EQ(other.LightBackGround(), 0xF3F3F3);

    target.Assign(target); // self-assignment changes nothing
    EXPECT_EQ(target.LightBackGround(), source.LightBackGround());
}
