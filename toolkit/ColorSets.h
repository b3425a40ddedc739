#pragma once
// Colour sets: the light/dark pairs designers edit (the *Sets classes) and the resolved colours
// controls paint with (the *Set classes). Each class publishes its colours by name, so a set is
// filled from a differently shaped one by copying the names both have.
#include "toolkit/FXComponent.h"
#include "toolkit/Lumo.Colors.h"
#include "toolkit/ThemeRules.h"
#include "ui/PublishedProperties.h"

#include <span>
#include <string_view>
#include <vector>

namespace lumo {

constexpr TColor DefaultAccent = 13924352; // 0xD47800

// One published property of a class's table: Slot -1 is the Boolean `Enabled`, any other slot
// a colour.
struct FXColorProperty {
    std::wstring_view Name;
    int Slot;
};

class FXPersistentColor : public ui::IPublished {
public:
    virtual ~FXPersistentColor() = default;
    FXPersistentColor(const FXPersistentColor&) = delete;
    FXPersistentColor& operator=(const FXPersistentColor&) = delete;

    IFXComponent* Owner() const { return FOwner; }
    bool Enabled() const { return FEnable; }
    void SetEnabled(bool value);

    // The published property of that name (any letter case), or null.
    const ui::TPublishedProperty* FindProperty(std::wstring_view name) const;
    // Copies every published property of source whose name the target also publishes.
    void Assign(const FXPersistentColor& source);

protected:
    // notifies: whether colour writes tell the owner (the *Sets classes do, on every write).
    FXPersistentColor(IFXComponent* owner, std::vector<TColor> colors, bool notifies);

    // The property list of a class's table: colours read and write their slots (writes
    // notifying as the class does), `Enabled` goes through SetEnabled.
    static ui::TPropertyList MakeProperties(std::span<const FXColorProperty> table);

    TColor Slot(int slot) const { return FColors[slot]; }
    void WriteSlot(int slot, TColor value);
    void NotifyOwner();

private:
    IFXComponent* FOwner;
    std::vector<TColor> FColors; // slot 0 is the accent
    bool FNotifies;
    bool FEnable = false;
};

class FXColorSets : public FXPersistentColor {
public:
    explicit FXColorSets(IFXComponent* owner = nullptr, bool interior = false);

    TColor Accent() const { return Slot(0); }
    TColor LightBackGround() const { return Slot(1); }
    TColor LightForeGround() const { return Slot(2); }
    TColor DarkBackGround() const { return Slot(3); }
    TColor DarkForeGround() const { return Slot(4); }
    // 0 Accent, 1 LightBackGround, 2 LightForeGround, 3 DarkBackGround, 4 DarkForeGround.
    void SetColor(int index, TColor value);

    // 0 Accent, 1 foreground, 2 background, 3 background interior; any other role 0.
    virtual TColor GetColor(int role, bool darkTheme) const;
    const ui::TPropertyList& Published() const override;

protected:
    FXColorSets(IFXComponent* owner, std::vector<TColor> colors);
};

class FXCompleteColorSets : public FXColorSets {
public:
    explicit FXCompleteColorSets(IFXComponent* owner = nullptr);

    TColor LightBackGroundInterior() const { return Slot(5); }
    TColor DarkBackGroundInterior() const { return Slot(6); }
    void SetLightBackGroundInterior(TColor value) { WriteSlot(5, value); }
    void SetDarkBackGroundInterior(TColor value) { WriteSlot(6, value); }

    TColor GetColor(int role, bool darkTheme) const override;
    const ui::TPropertyList& Published() const override;
};

class FXColorSet : public FXPersistentColor {
public:
    explicit FXColorSet(IFXComponent* owner = nullptr);

    TColor Accent() const { return Slot(0); }
    TColor BackGround() const { return Slot(1); }
    TColor ForeGround() const { return Slot(2); }
    void SetAccent(TColor value) { WriteSlot(0, value); }
    void SetBackGround(TColor value) { WriteSlot(1, value); }
    void SetForeGround(TColor value) { WriteSlot(2, value); }

    // The dark or light pair of sets; a complete target also takes the interior background.
    virtual void LoadFrom(const FXColorSets& sets, bool darkTheme);
    // 0 Accent, 1 ForeGround, 2 BackGround, 3 BackGroundInterior; any other role 0.
    virtual TColor GetColor(int role) const;
    const ui::TPropertyList& Published() const override;

protected:
    FXColorSet(IFXComponent* owner, std::vector<TColor> colors);
};

class FXCompleteColorSet : public FXColorSet {
public:
    explicit FXCompleteColorSet(IFXComponent* owner = nullptr);

    TColor BackGroundInterior() const { return Slot(3); }
    void SetBackGroundInterior(TColor value) { WriteSlot(3, value); }

    void LoadFrom(const FXColorSets& sets, bool darkTheme) override;
    TColor GetColor(int role) const override;
    const ui::TPropertyList& Published() const override;
};

class FXSingleColorStateSets : public FXPersistentColor {
public:
    explicit FXSingleColorStateSets(IFXComponent* owner = nullptr);

    TColor Accent() const { return Slot(0); }
    void SetAccent(TColor value) { WriteSlot(0, value); }
    // 0 LightNone, 1 LightHover, 2 LightPress, 3 DarkNone, 4 DarkHover, 5 DarkPress.
    TColor Color(int index) const;
    void SetColor(int index, TColor value);
    TColor GetColor(bool darkTheme, FXControlState state) const;
    const ui::TPropertyList& Published() const override;
};

class FXSingleColorStateSet : public FXPersistentColor {
public:
    explicit FXSingleColorStateSet(IFXComponent* owner = nullptr);

    TColor Accent() const { return Slot(0); }
    TColor None() const { return Slot(1); }
    TColor Hover() const { return Slot(2); }
    TColor Press() const { return Slot(3); }
    void SetAccent(TColor value) { WriteSlot(0, value); }
    TColor GetColor(FXControlState state) const;

    // The state colours of one theme; the accent stays.
    void LoadFrom(const FXSingleColorStateSets& sets, bool darkTheme);
    void LoadFrom(TColor none, TColor hover, TColor press);
    // Accent and the three state colours.
    void LoadFrom(const FXSingleColorStateSet& other);
    const ui::TPropertyList& Published() const override;
};

class FXColorStateSets : public FXPersistentColor {
public:
    explicit FXColorStateSets(IFXComponent* owner = nullptr);

    TColor Accent() const { return Slot(0); }
    void SetAccent(TColor value) { WriteSlot(0, value); }
    // 0..5 the light backgrounds and foregrounds (None, Hover, Press each), 6..11 the dark ones.
    TColor Color(int index) const;
    void SetColor(int index, TColor value);
    TColor GetColor(bool darkTheme, bool foreground, FXControlState state) const;
    const ui::TPropertyList& Published() const override;
};

class FXColorStateSet : public FXPersistentColor {
public:
    explicit FXColorStateSet(IFXComponent* owner = nullptr);

    TColor Accent() const { return Slot(0); }
    void SetAccent(TColor value) { WriteSlot(0, value); }
    TColor GetColor(bool foreground, FXControlState state) const;
    void LoadFrom(const FXColorStateSets& sets, bool darkTheme);
    const ui::TPropertyList& Published() const override;
};

// The accent's None, Hover (+25) and Press (-25) colours.
void LoadAccentInteractStates(FXSingleColorStateSet& target, TColor accent);

} // namespace lumo
