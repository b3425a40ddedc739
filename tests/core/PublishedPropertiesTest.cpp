/*
 * Tests the published-property registry. A class lists named getters and setters once in a
 * TPropertyList. ResolvePropertyPath walks dotted, case-insensitive paths through object-valued
 * properties to a target object and property. GetOrdProp and SetOrdProp read and write integers
 * through that target, and AssignPublished copies writable properties that match between objects.
 * TBox is the fixture, and TWideBox chains its list to TBox's to show how a derived class extends
 * its base.
 */
#include "ui/PublishedProperties.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

// A small publishing class: integers of both widths, a Boolean, a string, a read-only value and
// an object-valued property leading to a second object.
class TBox : public IPublished {
public:
    virtual ~TBox() = default;
    int Left() const { return FLeft; }
    void SetLeft(int value) { FLeft = value; }
    std::int64_t Big() const { return FBig; }
    void SetBig(std::int64_t value) { FBig = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    std::wstring Caption() const { return FCaption; }
    void SetCaption(std::wstring value) { FCaption = std::move(value); }
    int Count() const { return 7; }
    TBox* Inner() const { return FInner.get(); }

    // The list is a function-local static, so it is built once on the first call and shared by
    // every TBox. Each builder call returns the list, which lets the entries chain.
    const TPropertyList& Published() const override {
        static const TPropertyList properties = [] {
            TPropertyList list;
            list.Integer(L"Left", &TBox::Left, &TBox::SetLeft)
                .Integer(L"Big", &TBox::Big, &TBox::SetBig)
                .Boolean(L"Visible", &TBox::Visible, &TBox::SetVisible)
                .String(L"Caption", &TBox::Caption, &TBox::SetCaption)
                .Integer(L"Count", &TBox::Count)
                .Object(L"Inner", &TBox::Inner);
            return list;
        }();
        return properties;
    }

    // This field is public so the tests can attach or drop the inner object that Inner paths
    // reach.
    std::unique_ptr<TBox> FInner;

private:
    int FLeft = 0;
    std::int64_t FBig = 0;
    bool FVisible = false;
    std::wstring FCaption;
};

// A derived class adds to its base's list and shadows nothing.
class TWideBox : public TBox {
public:
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    const TPropertyList& Published() const override {
        static const TPropertyList properties = [this] {
            // The base class's list is passed as the parent, so Find and All see TBox's six
            // entries before Width. All therefore reports seven, with Left first.
            TPropertyList list(&TBox::Published());
            list.Integer(L"Width", &TWideBox::Width, &TWideBox::SetWidth);
            return list;
        }();
        return properties;
    }

private:
    int FWidth = 0;
};

// Copies the low byte of each wide character, which is enough for the ASCII paths shown in trace
// messages.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

} // namespace

TEST(PublishedProperties, PathsResolveToTheirObjectAndProperty) {
    TBox box;
    box.FInner = std::make_unique<TBox>();
    struct Case {
        const wchar_t* Path;
        bool Found;
        bool OnInner;
    };
    // A bare object property such as Inner resolves on the outer object, and names match without
    // regard to case. Empty segments, unknown names, and a step through a non-object property such
    // as Left.Width find nothing.
    const Case cases[] = {
        {L"Left", true, false},           {L"left", true, false},        {L"Inner.Left", true, true},
        {L"INNER.caption", true, true},   {L"Inner", true, false},       {L"Missing", false, false},
        {L"Inner.Missing", false, false}, {L"Left.Width", false, false}, {L"", false, false},
        {L".Left", false, false},         {L"Inner.", false, false},     {L"Inner..Left", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path \"" + Narrow(c.Path) + "\"");
        const auto target = ResolvePropertyPath(box, c.Path);
        ASSERT_EQ(target.has_value(), c.Found);
        if (c.Found) {
            EXPECT_EQ(target->Object, c.OnInner ? static_cast<IPublished*>(box.FInner.get()) : &box);
        }
    }
    // The second segment of a path through an absent object names nothing.
    box.FInner.reset();
    EXPECT_FALSE(ResolvePropertyPath(box, L"Inner.Left").has_value());
}

TEST(PublishedProperties, IntegersAreReadAndWrittenThroughTheirPath) {
    TBox box;
    box.FInner = std::make_unique<TBox>();
    const auto inner = ResolvePropertyPath(box, L"Inner.Left");
    ASSERT_TRUE(inner);
    // Writing through the inner path changes only the inner box.
    EXPECT_TRUE(SetOrdProp(*inner, 458));
    EXPECT_EQ(box.FInner->Left(), 458);
    EXPECT_EQ(box.Left(), 0);
    EXPECT_EQ(GetOrdProp(*inner), 458);

    // A 32-bit property keeps the low 32 bits; a 64-bit one the whole value.
    EXPECT_TRUE(SetOrdProp(*ResolvePropertyPath(box, L"Left"), 0x1'0000'0005LL));
    EXPECT_EQ(box.Left(), 5);
    EXPECT_TRUE(SetOrdProp(*ResolvePropertyPath(box, L"Big"), 0x1'0000'0005LL));
    EXPECT_EQ(box.Big(), 0x1'0000'0005LL);
}

TEST(PublishedProperties, OnlyWritableIntegersTakeIntegers) {
    TBox box;
    box.FInner = std::make_unique<TBox>();
    // Boolean, string, object and read-only properties all refuse an integer write. The checks
    // after the loop show that the refused writes left the values unchanged.
    for (const wchar_t* path : {L"Visible", L"Caption", L"Inner", L"Count"}) {
        SCOPED_TRACE(Narrow(path));
        const auto target = ResolvePropertyPath(box, path);
        ASSERT_TRUE(target);
        EXPECT_FALSE(SetOrdProp(*target, 1));
    }
    EXPECT_FALSE(GetOrdProp(*ResolvePropertyPath(box, L"Caption")).has_value());
    EXPECT_FALSE(GetOrdProp(*ResolvePropertyPath(box, L"Visible")).has_value());
    EXPECT_EQ(GetOrdProp(*ResolvePropertyPath(box, L"Count")), 7); // read-only still reads
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(box.Caption(), L"");
}

TEST(PublishedProperties, DerivedListsExtendTheirBase) {
    TWideBox wide;
    EXPECT_NE(wide.Published().Find(L"Width"), nullptr);
    EXPECT_NE(wide.Published().Find(L"Left"), nullptr);
    EXPECT_EQ(wide.Published().All().size(), 7u);
    EXPECT_EQ(wide.Published().All().front()->Name, L"Left");
    EXPECT_TRUE(SetOrdProp(*ResolvePropertyPath(wide, L"Width"), 12));
    EXPECT_EQ(wide.Width(), 12);
}

TEST(PublishedProperties, AssignCopiesWritableNamesOfTheSameKind) {
    TWideBox source;
    source.SetLeft(3);
    source.SetBig(4);
    source.SetVisible(true);
    source.SetCaption(L"copied");
    source.SetWidth(9);
    source.FInner = std::make_unique<TBox>();
    TBox target; // no Width; Count is read-only; Inner is not followed
    // Properties are matched by name across the two classes. A TWideBox source therefore fills a
    // TBox target with Left, Big, Visible and Caption.
    AssignPublished(target, source);
    EXPECT_EQ(target.Left(), 3);
    EXPECT_EQ(target.Big(), 4);
    EXPECT_TRUE(target.Visible());
    EXPECT_EQ(target.Caption(), L"copied");
    EXPECT_EQ(target.Inner(), nullptr);
}
