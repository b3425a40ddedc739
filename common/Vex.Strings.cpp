/*
 * Builds random text from one alphabet, made by joining the chosen sets in upper, lower, number
 * and symbol order, and picks each character uniformly from it.
 */
#include "Vex.Strings.h"

#include <windows.h>

#include <random>

namespace vex {

std::wstring RandomString(int length, unsigned charSets) {
    std::wstring alphabet;
    if (charSets & csUpper)
        alphabet += L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (charSets & csLower)
        alphabet += L"abcdefghijklmnopqrstuvwxyz";
    if (charSets & csNumbers)
        alphabet += L"0123456789";
    if (charSets & csSymbols)
        alphabet += L"+-_!@#$%^&*/";
    std::wstring result;
    if (alphabet.empty())
        return result;
    // Safe from underflow, because an empty alphabet has already returned.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < length; ++i) {
        // Re-seeded from the performance counter before every character.
        LARGE_INTEGER counter{};
        ::QueryPerformanceCounter(&counter);
        // Adding i gives characters read within the same counter tick different seeds.
        std::mt19937_64 generator(static_cast<std::uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull + i);
        result.push_back(alphabet[pick(generator)]);
    }
    return result;
}

} // namespace vex
