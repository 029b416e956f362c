// The address forms of "Connect To:" and the command line.
#include "app/login/connect_address.h"

#include <gtest/gtest.h>

namespace {

// Without a port, 8291 is used. A port must lie in 1 to 65535, and "0000080" is refused although
// its value is 80. IPv6 needs brackets, which are not part of the host, and a zone after "%" must
// be digits: "%12" passes, "%" and "%1a" do not. A MAC address needs six groups, so five are
// refused.
TEST(ConnectAddress, FormsAndTheirLimits)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint32_t port;
        bool mac;
    } cases[] = {
        {"10.0.0.1", true, "10.0.0.1", 8291, false},
        {"10.0.0.1:8728", true, "10.0.0.1", 8728, false},
        {"10.0.0.1:1", true, "10.0.0.1", 1, false},
        {"10.0.0.1:65535", true, "10.0.0.1", 65535, false},
        {"10.0.0.1:0", false, "", 0, false},
        {"10.0.0.1:65536", false, "", 0, false},
        {"10.0.0.1:", false, "", 0, false},
        {"10.0.0.1:80x", false, "", 0, false},
        {"10.0.0.1:0000080", false, "", 0, false},
        {"router.example", true, "router.example", 8291, false},
        {"router:22", true, "router", 22, false},
        {"fe80::1", false, "", 0, false},
        {"[fe80::1]", true, "fe80::1", 8291, false},
        {"[fe80::1%12]:8291", true, "fe80::1%12", 8291, false},
        {"[fe80::1%12]", true, "fe80::1%12", 8291, false},
        {"[fe80::1%]", false, "", 0, false},
        {"[fe80::1%1a]", false, "", 0, false},
        {"[fe80::1", false, "", 0, false},
        {"[fe80::1]8291", false, "", 0, false},
        {"[fe80::1]:0", false, "", 0, false},
        {"[not-an-address]", false, "", 0, false},
        {"[::ffff:10.0.0.1]:99", true, "::ffff:10.0.0.1", 99, false},
        {"00:0C:42:01:02:03", true, "00:0C:42:01:02:03", 8291, true},
        {"0-c-42-1-2-3", true, "0-c-42-1-2-3", 8291, true},
        {"00:0C:42:01:02", false, "", 0, false},
        {"", false, "", 0, false},
        {"   ", false, "", 0, false},
        {":8291", false, "", 0, false},
    };
    for (const Case& c : cases) {
        // A new result for each row, so no value can carry over from the row before.
        ConnectAddress a;
        bool ok = parseConnectAddress(c.text, a);
        EXPECT_EQ(c.ok, ok) << "'" << c.text << "'";
        // After a refusal the result is not looked at, so the empty host and port 0 in those rows
        // are only fillers.
        if (!ok || !c.ok)
            continue;
        // The host is compared as typed: "0-c-42-1-2-3" keeps its dashes and short groups.
        EXPECT_EQ(c.host, std::string(a.host.c_str())) << c.text;
        EXPECT_EQ(c.port, a.port) << c.text;
        EXPECT_EQ(c.mac, a.mac) << c.text;
    }
}

} // namespace
