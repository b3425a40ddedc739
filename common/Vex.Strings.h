#pragma once
#include <string>

namespace vex {

enum TCharSet : unsigned {
    csUpper = 1,   // A-Z
    csLower = 2,   // a-z
    csNumbers = 4, // 0-9
    csSymbols = 8, // +-_!@#$%^&*/
};

// Length characters drawn uniformly from the alphabet of the chosen sets; "" when no set is chosen.
std::wstring RandomString(int length, unsigned charSets);

} // namespace vex
