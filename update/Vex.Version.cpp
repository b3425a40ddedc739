/*
 * Turns version text into four numeric fields and back, compares versions, and handles the version
 * service's JSON. LoadResponse stores the parsed answer and then fills the fields through Parse,
 * which relies on Split and ParsePart. GetDownloadLink reads links from that stored answer
 * afterwards.
 */
#include "Vex.Version.h"

#include "../common/Utf.h"

#include <charconv>
#include <vector>

namespace vex {
namespace {

// Accepts only plain decimal digits. A sign, a space, an empty part or a value above 4294967295
// throws EConvertError.
std::uint32_t ParsePart(std::wstring_view part) {
    std::string narrow;
    for (const wchar_t c : part) {
        // Clearing the text makes the empty check below reject the whole part.
        if (c < L'0' || c > L'9') {
            narrow.clear();
            break;
        }
        narrow.push_back(static_cast<char>(c));
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (narrow.empty() || ec != std::errc() || end != narrow.data() + narrow.size())
        throw EConvertError("'" + text::ToUtf8(part) + "' is not a valid integer value");
    return value;
}

// Always yields at least one part, and one more than the number of separators. "1..2" gives "1",
// "" and "2", and the empty middle part later fails ParsePart.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::wstring_view::npos ? std::wstring_view::npos : at - start));
        if (at == std::wstring_view::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

void TVersion::Clear() {
    Major = Minor = Maintenance = Build = 0;
}

void TVersion::Parse(std::wstring_view from) {
    // The separator is picked by precedence rather than position. "1.2-3" splits on '.' only, so
    // "2-3" is rejected. With no separator at all, the whole text is one part.
    const wchar_t separator = from.find(L'.') != std::wstring_view::npos   ? L'.'
                              : from.find(L',') != std::wstring_view::npos ? L','
                              : from.find(L'-') != std::wstring_view::npos ? L'-'
                                                                           : L'\0';
    Clear();
    if (from.empty())
        return;
    std::uint32_t* fields[] = {&Major, &Minor, &Maintenance, &Build};
    const auto parts = Split(from, separator);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Parts after the fourth are still checked before being dropped. "1.2.3.4.x" throws, while
        // "1.2.3.4.5" keeps 1.2.3.4.
        const std::uint32_t value = ParsePart(parts[i]);
        if (i >= 4)
            break;
        *fields[i] = value;
    }
}

// Compares field by field from Major down. The result is only ever -1, 0 or 1, which NewerThan
// relies on.
int TVersion::CompareTo(const TVersion& other) const {
    const std::uint32_t mine[] = {Major, Minor, Maintenance, Build};
    const std::uint32_t theirs[] = {other.Major, other.Minor, other.Maintenance, other.Build};
    for (int i = 0; i < 4; ++i)
        if (mine[i] != theirs[i])
            return mine[i] > theirs[i] ? 1 : -1;
    return 0;
}

std::wstring TVersion::ToString(wchar_t separator, bool includeBuild) const {
    std::wstring s = std::to_wstring(Major) + separator + std::to_wstring(Minor) + separator +
                     std::to_wstring(Maintenance);
    if (includeBuild)
        s += separator + std::to_wstring(Build);
    return s;
}

std::wstring TVersion::GetDownloadLink(std::string_view jsonPath) const {
    if (!APIResponse)
        return {};
    const nlohmann::json* node = &*APIResponse;
    std::size_t start = 0;
    while (true) {
        const auto dot = jsonPath.find('.', start);
        // "links.win" looks up "links" first, then "win". Array elements cannot be reached.
        const std::string member(jsonPath.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!node->is_object())
            return {};
        const auto it = node->find(member);
        if (it == node->end())
            return {};
        node = &*it;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return node->is_string() ? text::FromUtf8(node->get_ref<const std::string&>()) : std::wstring();
}

std::string TVersion::BuildRequestBody(std::wstring_view appName, const TVersion& current) {
    nlohmann::ordered_json body;
    body["mode"] = "getversion";
    body["app"] = text::ToUtf8(appName);
    if (!current.Empty())
        body["client-version"] = text::ToUtf8(current.ToString(true));
    return body.dump();
}

void TVersion::LoadResponse(std::string_view responseBody) {
    // Parsing with exceptions switched off turns malformed text into a discarded value instead of
    // a throw.
    auto document = nlohmann::json::parse(responseBody, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::runtime_error("The version service sent no JSON object.");
    // The answer is stored before the result is checked, so a refused answer stays readable
    // through GetDownloadLink.
    APIResponse = document;
    const auto result = document.find("result");
    if (result == document.end() || !result->is_boolean())
        throw std::runtime_error("The version service sent no result.");
    if (!result->get<bool>()) {
        const auto message = document.find("message");
        // A refusal without a string message throws with empty text.
        throw std::runtime_error(
            message != document.end() && message->is_string() ? message->get<std::string>() : std::string());
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_string())
        throw std::runtime_error("The version service sent no version.");
    Parse(text::FromUtf8(version->get_ref<const std::string&>()));
}

} // namespace vex
