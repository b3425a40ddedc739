/*
 * Implements the colour-set classes on the slot vector kept by FXPersistentColor. Each class fixes
 * its slot layout through the defaults its constructor passes, and publishes that layout through a
 * static name-to-slot table that MakeProperties turns into readers and writers. The *Sets classes
 * are built with notifying writes, so each colour write calls the owner's UpdateTheme unless the
 * owner is loading. The *Set classes notify only from SetEnabled. LoadFrom methods copy the light
 * or dark half of a *Sets into the matching *Set, while Assign copies only the properties whose
 * names both classes publish.
 */
#include "ColorSets.h"

#include <array>

namespace lumo {
namespace {

// Marks a table's Boolean Enabled entry; MakeProperties checks for it before treating an entry as
// a colour slot, so it never reaches Slot or WriteSlot.
constexpr int EnabledSlot = -1;

// Default theme colours passed by the constructors; with the interior flag FXColorSets starts its
// backgrounds from the interior values instead.
constexpr TColor LightBack = 15987699, LightFore = 1776410, DarkBack = 2105376, DarkFore = 16777215;
constexpr TColor LightInterior = 16514043, DarkInterior = 2829099;
// Per-theme state colours in None, Hover, Press order, used as the single-state defaults and as
// the state backgrounds.
constexpr TColor GrayLight[] = {9145227, 10461087, 7697781};
constexpr TColor GrayDark[] = {10657693, 12039603, 9275783};

// The slots in each table must be below the size of the vector its class's constructor builds,
// because the generated readers call the unchecked Slot. Names differ between a *Sets table and
// its *Set table (LightBackGround against BackGround), so Assign between the two shapes copies
// only the names they share; LoadFrom is what maps theme colours across.
constexpr std::array<FXColorProperty, 6> ColorSetsProps{{{L"Enabled", EnabledSlot},
                                                         {L"Accent", 0},
                                                         {L"LightBackGround", 1},
                                                         {L"LightForeGround", 2},
                                                         {L"DarkBackGround", 3},
                                                         {L"DarkForeGround", 4}}};
constexpr std::array<FXColorProperty, 8> CompleteColorSetsProps{{{L"Enabled", EnabledSlot},
                                                                 {L"Accent", 0},
                                                                 {L"LightBackGround", 1},
                                                                 {L"LightForeGround", 2},
                                                                 {L"DarkBackGround", 3},
                                                                 {L"DarkForeGround", 4},
                                                                 {L"LightBackGroundInterior", 5},
                                                                 {L"DarkBackGroundInterior", 6}}};
constexpr std::array<FXColorProperty, 3> ColorSetProps{
    {{L"Accent", 0}, {L"BackGround", 1}, {L"ForeGround", 2}}};
constexpr std::array<FXColorProperty, 4> CompleteColorSetProps{
    {{L"Accent", 0}, {L"BackGround", 1}, {L"ForeGround", 2}, {L"BackGroundInterior", 3}}};
// Slots 1..3 hold the light states and 4..6 the dark ones, matching Color(index) reading
// Slot(index + 1).
constexpr std::array<FXColorProperty, 8> SingleStateSetsProps{{{L"Enabled", EnabledSlot},
                                                               {L"Accent", 0},
                                                               {L"LightNone", 1},
                                                               {L"LightHover", 2},
                                                               {L"LightPress", 3},
                                                               {L"DarkNone", 4},
                                                               {L"DarkHover", 5},
                                                               {L"DarkPress", 6}}};
constexpr std::array<FXColorProperty, 5> SingleStateSetProps{
    {{L"Enabled", EnabledSlot}, {L"Accent", 0}, {L"None", 1}, {L"Hover", 2}, {L"Press", 3}}};
// Thirteen colour slots: 1..3 light backgrounds, 4..6 light foregrounds, 7..9 dark backgrounds,
// 10..12 dark foregrounds.
constexpr std::array<FXColorProperty, 14> StateSetsProps{{{L"Enabled", EnabledSlot},
                                                          {L"Accent", 0},
                                                          {L"LightBackgroundNone", 1},
                                                          {L"LightBackgroundHover", 2},
                                                          {L"LightBackgroundPress", 3},
                                                          {L"LightForeGroundNone", 4},
                                                          {L"LightForeGroundHover", 5},
                                                          {L"LightForeGroundPress", 6},
                                                          {L"DarkBackGroundNone", 7},
                                                          {L"DarkBackGroundHover", 8},
                                                          {L"DarkBackGroundPress", 9},
                                                          {L"DarkForeGroundNone", 10},
                                                          {L"DarkForeGroundHover", 11},
                                                          {L"DarkForeGroundPress", 12}}};
constexpr std::array<FXColorProperty, 8> StateSetProps{{{L"Enabled", EnabledSlot},
                                                        {L"Accent", 0},
                                                        {L"BackgroundNone", 1},
                                                        {L"BackgroundHover", 2},
                                                        {L"BackgroundPress", 3},
                                                        {L"ForeGroundNone", 4},
                                                        {L"ForeGroundHover", 5},
                                                        {L"ForeGroundPress", 6}}};

// Any value outside 0..2 maps to 0 (None), so the GetColor index arithmetic stays inside its block
// of three.
int StateIndex(FXControlState state) {
    const int index = static_cast<int>(state);
    return index >= 0 && index <= 2 ? index : 0;
}

} // namespace

// FEnable starts false whatever colours are given.
FXPersistentColor::FXPersistentColor(IFXComponent* owner, std::vector<TColor> colors, bool notifies)
    : FOwner(owner), FColors(std::move(colors)), FNotifies(notifies) {}

void FXPersistentColor::SetEnabled(bool value) {
    // An unchanged value returns without notifying, so setting the same flag again does not
    // re-theme the owner.
    if (value == FEnable)
        return;
    FEnable = value;
    NotifyOwner();
}

void FXPersistentColor::WriteSlot(int slot, TColor value) {
    // An out-of-range slot is dropped without notifying; a write of an equal colour still notifies
    // when FNotifies is set.
    if (slot < 0 || static_cast<std::size_t>(slot) >= FColors.size())
        return;
    FColors[slot] = value;
    if (FNotifies)
        NotifyOwner();
}

void FXPersistentColor::NotifyOwner() {
    if (!FOwner)
        return;
    // An owner still being read in gets its first theme update when it is complete.
    const auto* loading = dynamic_cast<const IFXLoading*>(FOwner);
    // An owner that does not implement IFXLoading counts as loaded and is notified at once.
    if (loading && loading->Loading())
        return;
    FOwner->UpdateTheme(true);
}

// Called once per class from the static local in its Published, so the list is shared by all
// instances of that class.
ui::TPropertyList FXPersistentColor::MakeProperties(std::span<const FXColorProperty> table) {
    ui::TPropertyList list;
    for (const FXColorProperty& entry : table) {
        const int slot = entry.Slot;
        if (slot == EnabledSlot) {
            list.Boolean(std::wstring(entry.Name), &FXPersistentColor::Enabled,
                         &FXPersistentColor::SetEnabled);
            continue;
        }
        // Each colour becomes an Integer property whose lambdas capture the slot by value and
        // downcast the published object; the reader widens the colour to int64 and the writer
        // narrows it back and goes through WriteSlot, so the range check and the class's notifying
        // apply. std::get throws std::bad_variant_access if the value holds another alternative.
        list.Add({std::wstring(entry.Name), ui::TTypeKind::Integer,
                  [slot](const ui::IPublished& o) {
                      return ui::TPropValue(
                          std::int64_t(static_cast<const FXPersistentColor&>(o).Slot(slot)));
                  },
                  [slot](ui::IPublished& o, const ui::TPropValue& value) {
                      static_cast<FXPersistentColor&>(o).WriteSlot(
                          slot, static_cast<TColor>(std::get<std::int64_t>(value)));
                  }});
    }
    return list;
}

const ui::TPublishedProperty* FXPersistentColor::FindProperty(std::wstring_view name) const {
    // Published is virtual, so the lookup uses the table of the object's dynamic class.
    return Published().Find(name);
}

void FXPersistentColor::Assign(const FXPersistentColor& source) {
    ui::AssignPublished(*this, source);
}

// --- FXColorSets

FXColorSets::FXColorSets(IFXComponent* owner, bool interior)
    : FXColorSets(owner, {DefaultAccent, interior ? LightInterior : LightBack, LightFore,
                          interior ? DarkInterior : DarkBack, DarkFore}) {}

// The *Sets classes pass notifies true, so every colour write reaches the owner.
FXColorSets::FXColorSets(IFXComponent* owner, std::vector<TColor> colors)
    : FXPersistentColor(owner, std::move(colors), true) {}

void FXColorSets::SetColor(int index, TColor value) {
    // Only slots 0..4 are accepted, even on FXCompleteColorSets; its interior slots 5 and 6 are
    // written through their own setters.
    if (index >= 0 && index <= 4)
        WriteSlot(index, value);
}

// The role order differs from the slot order: role 1 is the foreground (slot 2 or 4) and role 2
// the background (slot 1 or 3). Role 3 reads 0 here; FXCompleteColorSets overrides it.
TColor FXColorSets::GetColor(int role, bool darkTheme) const {
    switch (role) {
    case 0:
        return Accent();
    case 1:
        return darkTheme ? DarkForeGround() : LightForeGround();
    case 2:
        return darkTheme ? DarkBackGround() : LightBackGround();
    default:
        return 0;
    }
}

const ui::TPropertyList& FXColorSets::Published() const {
    // The static local is built on the first call, with thread-safe initialisation under C++11
    // rules.
    static const ui::TPropertyList properties = MakeProperties(ColorSetsProps);
    return properties;
}

FXCompleteColorSets::FXCompleteColorSets(IFXComponent* owner)
    : FXColorSets(owner,
                  {DefaultAccent, LightBack, LightFore, DarkBack, DarkFore, LightInterior, DarkInterior}) {}

// Only role 3 is answered here; every other role, including out-of-range ones, falls through to
// the base.
TColor FXCompleteColorSets::GetColor(int role, bool darkTheme) const {
    if (role == 3)
        return darkTheme ? DarkBackGroundInterior() : LightBackGroundInterior();
    return FXColorSets::GetColor(role, darkTheme);
}

const ui::TPropertyList& FXCompleteColorSets::Published() const {
    static const ui::TPropertyList properties = MakeProperties(CompleteColorSetsProps);
    return properties;
}

// --- FXColorSet

FXColorSet::FXColorSet(IFXComponent* owner) : FXColorSet(owner, {DefaultAccent, 0, 0}) {}

// notifies false: colour writes stay silent, and only SetEnabled reaches the owner.
FXColorSet::FXColorSet(IFXComponent* owner, std::vector<TColor> colors)
    : FXPersistentColor(owner, std::move(colors), false) {}

// Copies the accent and one theme's background and foreground; the interior slot of a complete
// target is handled by its override.
void FXColorSet::LoadFrom(const FXColorSets& sets, bool darkTheme) {
    SetAccent(sets.Accent());
    SetBackGround(darkTheme ? sets.DarkBackGround() : sets.LightBackGround());
    SetForeGround(darkTheme ? sets.DarkForeGround() : sets.LightForeGround());
}

TColor FXColorSet::GetColor(int role) const {
    switch (role) {
    case 0:
        return Accent();
    case 1:
        return ForeGround();
    case 2:
        return BackGround();
    default:
        return 0;
    }
}

const ui::TPropertyList& FXColorSet::Published() const {
    static const ui::TPropertyList properties = MakeProperties(ColorSetProps);
    return properties;
}

FXCompleteColorSet::FXCompleteColorSet(IFXComponent* owner) : FXColorSet(owner, {DefaultAccent, 0, 0, 0}) {}

void FXCompleteColorSet::LoadFrom(const FXColorSets& sets, bool darkTheme) {
    FXColorSet::LoadFrom(sets, darkTheme);
    // Only a complete source supplies an interior background; from a plain FXColorSets the target
    // keeps its current BackGroundInterior, which starts at 0.
    if (const auto* complete = dynamic_cast<const FXCompleteColorSets*>(&sets))
        SetBackGroundInterior(darkTheme ? complete->DarkBackGroundInterior()
                                        : complete->LightBackGroundInterior());
}

TColor FXCompleteColorSet::GetColor(int role) const {
    return role == 3 ? BackGroundInterior() : FXColorSet::GetColor(role);
}

const ui::TPropertyList& FXCompleteColorSet::Published() const {
    static const ui::TPropertyList properties = MakeProperties(CompleteColorSetProps);
    return properties;
}

// --- single state colours

FXSingleColorStateSets::FXSingleColorStateSets(IFXComponent* owner)
    : FXPersistentColor(
          owner,
          {DefaultAccent, GrayLight[0], GrayLight[1], GrayLight[2], GrayDark[0], GrayDark[1], GrayDark[2]},
          true) {}

// Slot 0 is the accent, so index 0..5 reads slots 1..6; any other index reads 0.
TColor FXSingleColorStateSets::Color(int index) const {
    return index >= 0 && index <= 5 ? Slot(index + 1) : 0;
}

void FXSingleColorStateSets::SetColor(int index, TColor value) {
    if (index >= 0 && index <= 5)
        WriteSlot(index + 1, value);
}

// The dark theme adds 3: dark Hover is 1 + 3 = 4, which reads Slot(5), DarkHover.
TColor FXSingleColorStateSets::GetColor(bool darkTheme, FXControlState state) const {
    return Color(StateIndex(state) + (darkTheme ? 3 : 0));
}

const ui::TPropertyList& FXSingleColorStateSets::Published() const {
    static const ui::TPropertyList properties = MakeProperties(SingleStateSetsProps);
    return properties;
}

FXSingleColorStateSet::FXSingleColorStateSet(IFXComponent* owner)
    : FXPersistentColor(owner, {DefaultAccent, 0, 0, 0}, false) {}

TColor FXSingleColorStateSet::GetColor(FXControlState state) const {
    // State None, Hover, Press reads slot 1, 2 or 3.
    return Slot(1 + StateIndex(state));
}

// Only the three state colours come across; the accent slot stays as it was.
void FXSingleColorStateSet::LoadFrom(const FXSingleColorStateSets& sets, bool darkTheme) {
    LoadFrom(sets.GetColor(darkTheme, FXControlState::None), sets.GetColor(darkTheme, FXControlState::Hover),
             sets.GetColor(darkTheme, FXControlState::Press));
}

void FXSingleColorStateSet::LoadFrom(TColor none, TColor hover, TColor press) {
    WriteSlot(1, none);
    WriteSlot(2, hover);
    WriteSlot(3, press);
}

// Unlike the theme overload, this copies the accent too.
void FXSingleColorStateSet::LoadFrom(const FXSingleColorStateSet& other) {
    SetAccent(other.Accent());
    LoadFrom(other.None(), other.Hover(), other.Press());
}

const ui::TPropertyList& FXSingleColorStateSet::Published() const {
    static const ui::TPropertyList properties = MakeProperties(SingleStateSetProps);
    return properties;
}

// --- background and foreground state colours

FXColorStateSets::FXColorStateSets(IFXComponent* owner)
    : FXPersistentColor(owner,
                        {DefaultAccent, GrayLight[0], GrayLight[1], GrayLight[2], 1776411, 1776411, 8882055,
                         GrayDark[0], GrayDark[1], GrayDark[2], 16777215, 16777215, 13553358},
                        true) {}

// Slot 0 is the accent, so index 0..11 reads slots 1..12; any other index reads 0.
TColor FXColorStateSets::Color(int index) const {
    return index >= 0 && index <= 11 ? Slot(index + 1) : 0;
}

void FXColorStateSets::SetColor(int index, TColor value) {
    if (index >= 0 && index <= 11)
        WriteSlot(index + 1, value);
}

// Dark foreground Press is 6 + 3 + 2 = 11, which reads Slot(12), DarkForeGroundPress.
TColor FXColorStateSets::GetColor(bool darkTheme, bool foreground, FXControlState state) const {
    return Color((darkTheme ? 6 : 0) + (foreground ? 3 : 0) + StateIndex(state));
}

const ui::TPropertyList& FXColorStateSets::Published() const {
    static const ui::TPropertyList properties = MakeProperties(StateSetsProps);
    return properties;
}

FXColorStateSet::FXColorStateSet(IFXComponent* owner)
    : FXPersistentColor(owner, {DefaultAccent, 0, 0, 0, 0, 0, 0}, false) {}

TColor FXColorStateSet::GetColor(bool foreground, FXControlState state) const {
    // Foreground Hover is 1 + 3 + 1 = 5, the second foreground slot.
    return Slot(1 + (foreground ? 3 : 0) + StateIndex(state));
}

void FXColorStateSet::LoadFrom(const FXColorStateSets& sets, bool darkTheme) {
    SetAccent(sets.Accent());
    for (int i = 0; i < 6; ++i)
        WriteSlot(1 + i, sets.Color((darkTheme ? 6 : 0) + i));
}

const ui::TPropertyList& FXColorStateSet::Published() const {
    static const ui::TPropertyList properties = MakeProperties(StateSetProps);
    return properties;
}

void LoadAccentInteractStates(FXSingleColorStateSet& target, TColor accent) {
    // Writes the three state colours derived from the accent but leaves the target's own accent
    // slot unchanged.
    target.LoadFrom(accent, ColorShift(accent, 25), ColorShift(accent, -25));
}

} // namespace lumo
