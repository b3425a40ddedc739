#pragma once
// The browser's network error names ("net::ERR_CONNECTION_REFUSED") as the web error status
// numbers that navigation-completed events carry.
#include <string_view>

namespace rt {

// 0 for no error; the unexpected-error status for a name not in the table.
int WebErrorStatusFor(std::string_view errorText);

} // namespace rt
