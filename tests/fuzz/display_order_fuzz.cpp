// Enumeration names from the device, any bytes: the display order must be a
// permutation of the values, sorted stably when asked, and its searches must
// agree with a plain scan of the same names.
#include "kwt/widget/display_order.h"

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

int cmp(const std::string& a, const std::string& b)
{
    return compareText(textref(a.data(), static_cast<uint32_t>(a.size())),
                       textref(b.data(), static_cast<uint32_t>(b.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    bool sorted = data[0] & 1;
    char initial = static_cast<char>(data[1]);
    uint32_t pick = data[2];
    // Names are the pieces between record separators (0x1E).
    std::vector<std::string> names(1);
    for (size_t i = 3; i < size; ++i) {
        if (data[i] == 0x1E)
            names.emplace_back();
        else
            names.back().push_back(static_cast<char>(data[i]));
    }
    uint32_t n = static_cast<uint32_t>(names.size());
    vector<uint32_t> values;
    vector<string> ours;
    for (uint32_t i = 0; i < n; ++i) {
        values.add(i * 3 + 1);
        ours.add(string(names[i].data(), static_cast<uint32_t>(names[i].size())));
    }
    DisplayOrder order;
    order.build(values, ours, sorted);
    check(order.count() == n);

    // A permutation, in order and stable when sorted, the identity otherwise.
    std::vector<bool> seen(n, false);
    for (uint32_t p = 0; p < n; ++p) {
        uint32_t index = (order.valueAt(p) - 1) / 3;
        check(index < n && !seen[index]);
        seen[index] = true;
        check(std::string(order.nameAt(p).data(), order.nameAt(p).length()) == names[index]);
        if (!sorted) {
            check(index == p);
        } else if (p > 0) {
            uint32_t before = (order.valueAt(p - 1) - 1) / 3;
            int c = cmp(names[before], names[index]);
            check(c < 0 || (c == 0 && before < index));
        }
    }

    // The first-letter search against a scan that goes round.
    uint32_t current = pick % (n + 1) == n ? DisplayOrder::NONE : order.valueAt(pick % (n + 1));
    uint32_t at = current == DisplayOrder::NONE ? n - 1 : order.positionOf(current);
    uint32_t expected = DisplayOrder::NONE;
    uint32_t rounds = current == DisplayOrder::NONE ? n : n - 1;
    for (uint32_t k = 1; k <= rounds; ++k) {
        uint32_t p = (at + k) % n;
        const std::string& name = names[(order.valueAt(p) - 1) / 3];
        if (!name.empty() && name[0] == initial) {
            expected = order.valueAt(p);
            break;
        }
    }
    check(order.nextWithInitial(current, initial) == expected);

    // The name match finds the first equal name in the enumeration's order.
    const std::string& wanted = names[pick % n];
    uint32_t first = 0;
    while (names[first] != wanted)
        ++first;
    check(order.match(textref(wanted.data(), static_cast<uint32_t>(wanted.size()))) == first * 3 + 1);

    // Steps stay inside and stop at the ends.
    if (current != DisplayOrder::NONE) {
        int delta = static_cast<int>(pick % 41) - 20;
        int64_t q = static_cast<int64_t>(order.positionOf(current)) + delta;
        q = q < 0 ? 0 : (q >= n ? n - 1 : q);
        check(order.step(current, delta) == order.valueAt(static_cast<uint32_t>(q)));
    }
    return 0;
}
