/*
 * Parses and rebuilds Windows command lines. SplitCommandLine turns a line into an argument vector
 * with the program path at index 0, FindParameterIn looks for switches in that vector, and
 * JoinParameters turns arguments 1..n back into one line through QuoteArgument. The lookup and the
 * join both pass each argument through NormaliseSwitchPrefix, so /x and -x count as the same
 * switch there.
 */
#include "CommandLineRules.h"

#include "TextCase.h"

namespace vex::cmdline {
namespace {

constexpr bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// An empty argument is quoted as well, or it would vanish from a joined line.
bool NeedsQuotes(std::wstring_view argument) {
    return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring_view::npos;
}

} // namespace

std::wstring NormaliseSwitchPrefix(std::wstring_view argument) {
    std::wstring result(argument);
    if (!result.empty() && result.front() == L'/')
        result.front() = L'-';
    return result;
}

int FindParameterIn(const Arguments& args, std::wstring_view name) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::wstring s = NormaliseSwitchPrefix(args[i]);
        if (s.size() <= 1 || s.front() != L'-')
            continue;
        // Only the argument is lowered, so name matches only when given in lower case: /Verbose
        // matches verbose, while --x leaves -x and does not match x.
        if (text::LowerAscii(std::wstring_view(s).substr(1)) == name)
            return static_cast<int>(i);
    }
    return -1;
}

std::wstring QuoteArgument(std::wstring_view argument) {
    if (!NeedsQuotes(argument))
        return std::wstring(argument);
    // Backslashes are literal unless they precede a quote: there (and before the closing
    // quote) each one must be doubled.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // n backslashes before a quote become 2n+1, so a\"b gives a\\\"b.
            out.append(backslashes * 2 + 1, L'\\');
            out.push_back(L'"');
        } else {
            out.append(backslashes, L'\\');
            out.push_back(c);
        }
        backslashes = 0;
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::wstring JoinParameters(const Arguments& args) {
    std::wstring result;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i > 1)
            result.push_back(L' ');
        result += QuoteArgument(NormaliseSwitchPrefix(args[i]));
    }
    return result;
}

Arguments SplitCommandLine(std::wstring_view line) {
    Arguments args;
    std::size_t i = 0;

    // The program name: quotes group, backslashes are plain characters.
    std::wstring program;
    if (i < line.size() && line[i] == L'"') {
        ++i;
        while (i < line.size() && line[i] != L'"')
            program.push_back(line[i++]);
        if (i < line.size())
            ++i;
    } else {
        while (i < line.size() && !IsBlank(line[i]))
            program.push_back(line[i++]);
    }
    args.push_back(std::move(program));

    while (true) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::wstring arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            // Before a quote, each pair of backslashes gives one, and an odd one left over escapes
            // the quote: a\\"b c" gives a\b c.
            if (i < line.size() && line[i] == L'"') {
                arg.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    arg.push_back(L'"');
                    ++i;
                } else if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    arg.push_back(L'"'); // "" inside quotes is a literal quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                // Backslashes not followed by a quote stay literal. An unquoted blank ends the
                // argument, and a bare "" still yields an empty argument.
                arg.append(backslashes, L'\\');
                if (i < line.size() && (quoted || !IsBlank(line[i])))
                    arg.push_back(line[i++]);
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace vex::cmdline
