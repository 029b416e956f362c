/*
 * Checks drillDownLantern, which edits a request in place from one activated result cell and
 * returns whether that changed anything. A table of cases runs single activations, each on a fresh
 * request, and compares the whole request with the expected one, so a field changed by mistake
 * fails too. A second test carries one request through repeated activations of the same cell until
 * nothing is left to change.
 */
#include "app/files/lantern_drill_down.h"

#include <gtest/gtest.h>

#include "foundation/ip4_address.h"

namespace {

uint32_t ip(const char* text)
{
    Ip4Address a;
    EXPECT_TRUE(a.parse(text)) << text;
    return a.address;
}

const uint32_t HOST = 0xFFFFFFFFu;

// Switches as a string of the four flags in the order source, destination,
// port, VLAN ("SD--": source and destination on).
LanternRequest withSwitches(const char* s)
{
    // Fields other than the switches keep their defaults, in the input and in the expected request
    // alike. All four positions of s are read, so it must have four characters.
    LanternRequest r;
    r.srcSwitch = s[0] == 'S';
    r.dstSwitch = s[1] == 'D';
    r.portSwitch = s[2] == 'P';
    r.vlanSwitch = s[3] == 'V';
    return r;
}

TEST(LanternDrillDown, ActivatedCellChangesTheRequest)
{
    LanternResult result;
    result.protocol = 17;
    result.srcAddress = "192.168.88.5";
    result.dstAddress = "10.1.1.1";
    result.vlan = 12;

    LanternResult blank;
    blank.srcAddress = "";
    blank.dstAddress = "0.0.0.0";

    struct Case {
        const char* what;
        const char* switches;
        // A port filter of 80 stays when the port switch was already on, while the row reset
        // clears 443 to 0.
        uint32_t port;
        const LanternResult& result;
        int column;
        // expected
        const char* after;
        uint32_t src, srcMask, dst, dstMask, protocol, portAfter, vlan;
        bool changed;
    } cases[] = {
        {"protocol", "----", 0, result, 1, "----", 0, 0, 0, 0, 17, 0, 0, true},
        {"source, destination off", "S---", 0, result, 2, "SD--", ip("192.168.88.5"), HOST, 0, 0, 0, 0, 0, true},
        {"source, destination on", "SD--", 0, result, 2, "SDP-", ip("192.168.88.5"), HOST, 0, 0, 0, 0, 0, true},
        {"source, port already on", "SDP-", 80, result, 2, "SDP-", ip("192.168.88.5"), HOST, 0, 0, 0, 80, 0, true},
        {"destination, source off", "-D--", 0, result, 3, "SD--", 0, 0, ip("10.1.1.1"), HOST, 0, 0, 0, true},
        {"destination, source on", "SD--", 0, result, 3, "SDP-", 0, 0, ip("10.1.1.1"), HOST, 0, 0, 0, true},
        {"unparsable source keeps the filter", "S---", 0, blank, 2, "SD--", 0, 0, 0, 0, 0, 0, 0, true},
        {"zero destination keeps the filter", "SDP-", 0, blank, 3, "SDP-", 0, 0, 0, 0, 0, 0, 0, false},
        {"VLAN", "----", 0, result, 4, "---V", 0, 0, 0, 0, 0, 0, 12, true},
        {"VLAN 0", "----", 0, blank, 4, "----", 0, 0, 0, 0, 0, 0, 0, false},
        {"row resets", "---V", 443, result, -1, "SDPV", 0, 0, 0, 0, 0, 0, 0, true},
        {"column 0", "S---", 0, result, 0, "S---", 0, 0, 0, 0, 0, 0, 0, false},
        {"column 5", "S---", 0, result, 5, "S---", 0, 0, 0, 0, 0, 0, 0, false},
        {"column -2", "S---", 0, result, -2, "S---", 0, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        LanternRequest r = withSwitches(c.switches);
        r.port = c.port;
        LanternRequest expected = withSwitches(c.after);
        expected.srcAddress = c.src;
        expected.srcMask = c.srcMask;
        expected.dstAddress = c.dst;
        expected.dstMask = c.dstMask;
        expected.protocol = c.protocol;
        expected.port = c.portAfter;
        expected.vlan = c.vlan;
        // This call must come first: it changes r, which the next line compares.
        EXPECT_EQ(drillDownLantern(r, c.result, c.column), c.changed) << c.what;
        EXPECT_TRUE(r == expected) << c.what;
    }
}

TEST(LanternDrillDown, OtherSideFilterBecomesAnyWhenItsSwitchTurnsOn)
{
    LanternResult result;
    result.dstAddress = "10.1.1.1";
    LanternRequest r;
    r.srcAddress = ip("172.16.0.0");
    r.srcMask = ip("255.255.0.0");
    ASSERT_TRUE(drillDownLantern(r, result, LANTERN_DST_ADDRESS));
    EXPECT_TRUE(r.srcSwitch);
    EXPECT_EQ(r.srcAddress, 0u);
    EXPECT_EQ(r.srcMask, 0u);

    // The second activation of the same cell collects by port.
    r.port = 0;
    ASSERT_TRUE(drillDownLantern(r, result, LANTERN_DST_ADDRESS));
    EXPECT_TRUE(r.portSwitch);
    EXPECT_EQ(r.dstAddress, ip("10.1.1.1"));
    // Address, switches and port already stand as a third activation would set them, so it reports
    // no change.
    EXPECT_FALSE(drillDownLantern(r, result, LANTERN_DST_ADDRESS));
}

} // namespace
