/*
 * Maps a network error text to a numeric status by an exact, case-sensitive lookup in a fixed
 * table, after dropping one leading "net::".
 */
#include "NetErrorStatus.h"

#include <array>
#include <utility>

namespace rt {

int WebErrorStatusFor(std::string_view errorText) {
    // No error text means status 0.
    if (errorText.empty())
        return 0;
    if (errorText.starts_with("net::"))
        errorText.remove_prefix(5);
    // Several names share one status: ERR_TIMED_OUT and ERR_CONNECTION_TIMED_OUT both give 7.
    static constexpr std::array<std::pair<std::string_view, int>, 27> kTable{{
        {"ERR_CERT_COMMON_NAME_INVALID", 1},
        {"ERR_CERT_DATE_INVALID", 2},
        {"ERR_BAD_SSL_CLIENT_AUTH_CERT", 3},
        {"ERR_SSL_CLIENT_AUTH_CERT_NEEDED", 3},
        {"ERR_CERT_REVOKED", 4},
        {"ERR_CERT_AUTHORITY_INVALID", 5},
        {"ERR_CERT_INVALID", 5},
        {"ERR_CERT_WEAK_KEY", 5},
        {"ERR_CERT_WEAK_SIGNATURE_ALGORITHM", 5},
        {"ERR_ADDRESS_UNREACHABLE", 6},
        {"ERR_TIMED_OUT", 7},
        {"ERR_CONNECTION_TIMED_OUT", 7},
        {"ERR_INVALID_RESPONSE", 8},
        {"ERR_EMPTY_RESPONSE", 8},
        {"ERR_INVALID_HTTP_RESPONSE", 8},
        {"ERR_ABORTED", 9},
        {"ERR_CONNECTION_ABORTED", 9},
        {"ERR_CONNECTION_RESET", 10},
        {"ERR_CONNECTION_CLOSED", 10},
        {"ERR_INTERNET_DISCONNECTED", 11},
        {"ERR_NETWORK_CHANGED", 11},
        {"ERR_CONNECTION_REFUSED", 12},
        {"ERR_NAME_NOT_RESOLVED", 13},
        {"ERR_NAME_RESOLUTION_FAILED", 13},
        {"ERR_TOO_MANY_REDIRECTS", 15},
        {"ERR_INVALID_AUTH_CREDENTIALS", 17},
        {"ERR_PROXY_AUTH_REQUESTED", 18},
    }};
    // Linear scan: "net::ERR_TIMED_OUT" loses its prefix and matches 7; "ERR_timed_out" or any
    // unlisted name falls through.
    for (const auto& [name, status] : kTable)
        if (errorText == name)
            return status;
    return 16; // unexpected error
}

} // namespace rt
