// The combo box's display order over enumerations of device objects, against
// the standard library doing the same work: building the sorted order against
// inserting the names into a std::multimap, and a first-letter search and a
// name match against one std::find_if pass over the names.
#include "kwt/widget/display_order.h"
#include "tests/support/bench_report.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

typedef std::chrono::steady_clock Clock;

// Interface-like names in a shuffled order; exactly one, the last in the
// enumeration's order, begins with 'z' and is the one searched for.
std::vector<std::string> deviceNames(size_t n)
{
    static const char* const kinds[] = {"ether", "vlan", "bridge", "wlan", "pppoe-out", "gre-tunnel", "bond"};
    std::mt19937 rng(static_cast<unsigned>(n));
    std::vector<std::string> names;
    names.reserve(n);
    for (size_t i = 0; i + 1 < n; ++i)
        names.push_back(std::string(kinds[rng() % 7]) + std::to_string(rng() % (n / 4 + 1)));
    std::shuffle(names.begin(), names.end(), rng);
    names.push_back("zone-last");
    return names;
}

// Microseconds per call of f: the best of five timed runs of enough calls.
template <class F> double microseconds(F f)
{
    f();
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        int calls = 0;
        Clock::time_point start = Clock::now();
        double elapsed = 0;
        do {
            f();
            ++calls;
            elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        } while (elapsed < 50000);
        double per = elapsed / calls;
        if (run == 0 || per < best)
            best = per;
    }
    return best;
}

volatile uint32_t sink;

void compare(size_t n)
{
    std::vector<std::string> names = deviceNames(n);
    vector<string> ourNames;
    vector<uint32_t> ourValues;
    for (size_t i = 0; i < n; ++i) {
        ourNames.add(string(names[i].data(), static_cast<uint32_t>(names[i].size())));
        ourValues.add(static_cast<uint32_t>(i));
    }
    std::string label = std::to_string(n) + " names";

    double build = microseconds([&] {
        vector<string> copy(ourNames);
        vector<uint32_t> values(ourValues);
        DisplayOrder order;
        order.build(values, copy, true);
        sink = order.first();
    });
    double multimap = microseconds([&] {
        std::multimap<std::string, unsigned> sorted;
        for (size_t i = 0; i < n; ++i)
            sorted.emplace(names[i], static_cast<unsigned>(i));
        sink = sorted.begin()->second;
    });
    printComparison("combo sorted order, " + label, build, "std::multimap insertion", multimap, "us");

    DisplayOrder order;
    {
        vector<string> copy(ourNames);
        vector<uint32_t> values(ourValues);
        order.build(values, copy, false);
    }
    // From a value in the middle; ours also finds that value's position.
    uint32_t middle = static_cast<uint32_t>(n / 2);
    double initial = microseconds([&] { sink = order.nextWithInitial(middle, 'z'); });
    double findInitial = microseconds([&] {
        auto it = std::find_if(names.begin() + middle + 1, names.end(),
                               [](std::string const& s) { return !s.empty() && s[0] == 'z'; });
        sink = static_cast<uint32_t>(it - names.begin());
    });
    printComparison("combo first-letter search, " + label, initial, "std::find_if", findInitial, "us");

    double match = microseconds([&] { sink = order.match("zone-last"); });
    double findMatch = microseconds([&] {
        auto it = std::find_if(names.begin(), names.end(), [](std::string const& s) { return s == "zone-last"; });
        sink = static_cast<uint32_t>(it - names.begin());
    });
    printComparison("combo name match, " + label, match, "std::find_if", findMatch, "us");
}

} // namespace

int main()
{
    compare(10000);
    compare(100000);
    return 0;
}
