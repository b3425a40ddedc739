/*
 * Checks that rt::WebErrorStatusFor maps browser network error strings to integer runtime
 * statuses. Empty text gives 0, a name without the net:: prefix is still matched, and an unlisted
 * net:: name falls to 16.
 */
#include "runtime/NetErrorStatus.h"

#include <gtest/gtest.h>

TEST(NetErrorStatus, BrowserErrorsMapToTheRuntimeStatuses) {
    struct Case {
        const char* Text;
        int Status;
    } cases[] = {
        {"", 0},
        {"net::ERR_NAME_NOT_RESOLVED", 13},
        {"net::ERR_CONNECTION_REFUSED", 12},
        {"net::ERR_CONNECTION_RESET", 10},
        {"net::ERR_CONNECTION_TIMED_OUT", 7},
        {"net::ERR_ABORTED", 9},
        {"net::ERR_INTERNET_DISCONNECTED", 11},
        {"net::ERR_CERT_COMMON_NAME_INVALID", 1},
        {"net::ERR_CERT_DATE_INVALID", 2},
        {"net::ERR_CERT_REVOKED", 4},
        {"net::ERR_CERT_AUTHORITY_INVALID", 5},
        {"ERR_EMPTY_RESPONSE", 8},
        {"net::ERR_SOMETHING_NEW", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(rt::WebErrorStatusFor(c.Text), c.Status);
    }
}
