#pragma once
// Base64 (RFC 4648, with padding) for the protocol's binary payloads: screencast frames,
// captures, PDF files and data URLs. Pure byte logic.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

std::string Base64Encode(std::string_view bytes);
// nullopt for text that is not base64.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace rt
