/*
 * Pins down how TVersion turns text into four unsigned parts, compares and prints them, builds the
 * update request body and reads the server's JSON reply. Parsing takes '.', ',' or '-' between
 * parts but not a mix of them. It pads missing parts with zero, drops a valid fifth part, and
 * throws EConvertError on malformed text. A refused or malformed reply throws.
 */
#include "update/Vex.Version.h"

#include <gtest/gtest.h>

using vex::TVersion;

namespace {
// Parse reports bad text only by throwing, so this wrapper lets a case compare the result or
// expect the throw in one expression.
TVersion Parsed(const wchar_t* text) {
    TVersion v;
    v.Parse(text);
    return v;
}
} // namespace

TEST(Version, Parse) {
    struct Case {
        const wchar_t* Text;
        TVersion Expected;
    } cases[] = {
        {L"2.0", {2, 0, 0, 0}},
        {L"1,3,0,7", {1, 3, 0, 7}},
        {L"1-2-3", {1, 2, 3, 0}},
        {L"1.2.3.4.9", {1, 2, 3, 4}},
        {L"12", {12, 0, 0, 0}},
        {L"", {0, 0, 0, 0}},
        {L"4294967295.1", {4294967295u, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Text)));
        EXPECT_EQ(Parsed(c.Text).CompareTo(c.Expected), 0);
    }
    // Each must throw: a non-digit, an empty part at either end, a sign, a space, a part above
    // 4294967295, mixed separators, and a bad fifth part even though a good fifth part is dropped.
    for (const wchar_t* bad :
         {L"1.x", L"1.2.", L".1", L"1.2.3.4.x", L"-1", L"1. 2", L"4294967296", L"1.+2", L"1.2-3"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_THROW(Parsed(bad), vex::EConvertError);
    }
}

TEST(Version, CompareAndNewer) {
    const TVersion app(1, 2, 1, 0);
    EXPECT_FALSE(Parsed(L"1.2.1").NewerThan(app));
    EXPECT_FALSE(Parsed(L"1.2.1.0").NewerThan(app));
    EXPECT_TRUE(Parsed(L"1.2.1.1").NewerThan(app));
    EXPECT_TRUE(Parsed(L"1.3").NewerThan(app));
    EXPECT_TRUE(Parsed(L"1.10").NewerThan(app)); // per part, not as text
    EXPECT_EQ(Parsed(L"1.2").CompareTo(app), -1);
    EXPECT_EQ(Parsed(L"3000000000").CompareTo(Parsed(L"2")), 1); // unsigned
    EXPECT_TRUE(TVersion().Empty());
    EXPECT_FALSE(Parsed(L"0.0.0.1").Empty());
}

TEST(Version, TextForms) {
    const TVersion v(1, 2, 1, 7);
    // With no separator argument '.' is used, and the fourth part appears only when asked for.
    EXPECT_EQ(v.ToString(), L"1.2.1");
    EXPECT_EQ(v.ToString(true), L"1.2.1.7");
    EXPECT_EQ(v.ToString(L',', true), L"1,2,1,7");
    EXPECT_EQ(v.ToString(L'-', false), L"1-2-1");
}

// The body is compared byte for byte, so field order and spacing matter; the client version is
// written with all four parts.
TEST(Version, RequestBodyIsExact) {
    EXPECT_EQ(TVersion::BuildRequestBody(L"melodeck", TVersion(1, 2, 1, 0)),
              R"({"mode":"getversion","app":"melodeck","client-version":"1.2.1.0"})");
    // An empty version leaves out the client-version field instead of sending 0.0.0.0.
    EXPECT_EQ(TVersion::BuildRequestBody(L"melodeck", TVersion()),
              R"({"mode":"getversion","app":"melodeck"})");
}

TEST(Version, ResponseHandling) {
    TVersion latest;
    // GetDownloadLink follows a dotted path into nested objects and gives empty text for a missing
    // or non-string field.
    latest.LoadResponse(R"({"result":true,"version":"1.3.0","updateurl":"https://x/i.exe","n":{"u":"w"}})");
    EXPECT_EQ(latest.ToString(true), L"1.3.0.0");
    EXPECT_EQ(latest.GetDownloadLink("updateurl"), L"https://x/i.exe");
    EXPECT_EQ(latest.GetDownloadLink("n.u"), L"w");
    EXPECT_EQ(latest.GetDownloadLink("missing"), L"");
    EXPECT_EQ(latest.GetDownloadLink("result"), L""); // not a string

    // A reply with result false throws runtime_error whose text is the server's message.
    try {
        TVersion refused;
        refused.LoadResponse(R"({"result":false,"message":"unknown app"})");
        FAIL() << "a refusal must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown app");
    }
    // Each reply must throw: empty or non-JSON text, a non-object, a missing or non-boolean
    // result, a missing or non-string version, or a version that does not parse.
    for (const char* bad :
         {"", "not json", "[1]", R"({"version":"1"})", R"({"result":"yes","version":"1"})",
          R"({"result":true})", R"({"result":true,"version":2})", R"({"result":true,"version":"x"})"}) {
        SCOPED_TRACE(bad);
        TVersion v;
        EXPECT_ANY_THROW(v.LoadResponse(bad));
    }
}
