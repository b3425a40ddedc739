/*
 * Checks how vex::SplitIconLocation splits an icon location string into a file and an index.
 */
#include "common/IconLocation.h"

#include <gtest/gtest.h>

// Only a trailing comma followed by a number, optionally after a space, counts as the index;
// otherwise the whole text stays the file with index 0. A negative index comes back wrapped to 16
// bits, so -2 becomes 65534.
TEST(IconLocation, Split) {
    struct Case {
        const wchar_t* Location;
        const wchar_t* File;
        int Index;
    } cases[] = {
        {L"C:\\Windows\\shell32.dll,3", L"C:\\Windows\\shell32.dll", 3},
        {L"C:\\Windows\\shell32.dll, 3", L"C:\\Windows\\shell32.dll", 3},
        {L"C:\\Windows\\shell32.dll,x", L"C:\\Windows\\shell32.dll,x", 0},
        {L"C:\\Windows\\shell32.dll", L"C:\\Windows\\shell32.dll", 0},
        {L"C:\\a,b\\app.exe", L"C:\\a,b\\app.exe", 0}, // a comma in a folder is not an index
        {L"C:\\a,b\\app.exe,-2", L"C:\\a,b\\app.exe", 65534},
        {L"app.exe,7", L"app.exe", 7},
        {L"app.exe,", L"app.exe,", 0},
        {L"", L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Location)));
        const auto split = vex::SplitIconLocation(c.Location);
        EXPECT_EQ(split.File, c.File);
        EXPECT_EQ(split.Index, c.Index);
    }
}
