// Address texts of any bytes: every parser stays inside the given length, and
// whatever it accepts reads back to the same value from its own text.
#include "foundation/ip4_address.h"
#include "foundation/ip6_address.h"
#include "foundation/mac_address.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // An exact-size copy without a terminating NUL, so that any read past the
    // length is caught.
    char* text = static_cast<char*>(malloc(size ? size : 1));
    memcpy(text, data, size);
    uint32_t length = static_cast<uint32_t>(size);

    MacAddress mac;
    if (mac.parse(text, length)) {
        string shown = mac.toString();
        MacAddress again;
        check(again.parse(shown.c_str(), shown.length()));
        check(again == mac);
    }

    Ip4Address v4;
    if (v4.parse(text, length)) {
        string shown = v4.toString();
        Ip4Address again;
        check(again.parse(shown.c_str(), shown.length()));
        check(again == v4);
    }

    Ip6Address v6;
    if (v6.parse(text, length)) {
        for (int plain = 0; plain < 2; ++plain) {
            string shown = v6.toString(plain != 0);
            Ip6Address again;
            if (plain && v6.isV4Mapped()) {
                Ip4Address dotted;
                check(dotted.parse(shown.c_str(), shown.length()));
                again.setV4(dotted);
            } else {
                check(again.parse(shown.c_str(), shown.length()));
            }
            check(again == v6);
        }
    }

    Ip6Address network;
    if (network.parseNetwork(text, length)) {
        check(network.prefix <= 128);
        string shown = network.toNetworkString(false);
        Ip6Address again;
        check(again.parseNetwork(shown.c_str(), shown.length()));
        check(again == network);
        check(again.prefix == network.prefix);
        Ip6Address mask = Ip6Address::makeMask(network.prefix);
        Ip6Address base = network & mask;
        base.prefix = network.prefix;
        check(base.contains(network));
    }

    free(text);
    return 0;
}
