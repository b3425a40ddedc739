#pragma once
// Four-part program version: parsing, comparison, text forms and the version service's
// request and response documents (the transport lives in the Windows layer).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vex {

// A text that is not a valid integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TVersion {
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Maintenance = 0;
    std::uint32_t Build = 0;
    // The last answer of the version service.
    std::optional<nlohmann::json> APIResponse;

    TVersion() = default;
    TVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t maintenance, std::uint32_t build)
        : Major(major), Minor(minor), Maintenance(maintenance), Build(build) {}

    void Clear();
    // Throws EConvertError for a part that is not a decimal integer.
    void Parse(std::wstring_view from);

    bool Empty() const { return CompareTo(TVersion()) == 0; }
    int CompareTo(const TVersion& other) const;
    bool NewerThan(const TVersion& other) const { return CompareTo(other) == 1; }

    std::wstring ToString(wchar_t separator, bool includeBuild) const;
    std::wstring ToString(bool includeBuild) const { return ToString(L'.', includeBuild); }
    std::wstring ToString() const { return ToString(L'.', false); }

    // The string at a dotted member path of APIResponse; "" when absent or not a string.
    std::wstring GetDownloadLink(std::string_view jsonPath) const;

    // The compact UTF-8 request body of the version query.
    static std::string BuildRequestBody(std::wstring_view appName, const TVersion& current);
    // Checks and stores a response: throws std::runtime_error with the service's message
    // when it refused, or when the document is not what the service sends.
    void LoadResponse(std::string_view responseBody);
};

} // namespace vex
