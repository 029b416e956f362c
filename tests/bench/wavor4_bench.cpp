// wavor4's registration against the stand-in host: the constructor's
// services and kept types built, then every reference released and the
// host's records dropped, against making and releasing the same number of
// slot objects with plain new and delete.
#include <stdio.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "plugins/wavor4/wavor4.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/support/bench_report.h"

namespace pw = plugin_world;

namespace {

double perCall(const std::function<void()>& f)
{
    int rounds = 1;
    for (;;) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            f();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s >= 0.25)
            return s / rounds;
        rounds *= 2;
    }
}

void registerOnce()
{
    pw::registerCtor(pw::pluginConstructor);
    quenlib_test_construct();
    quenlib_test_release_all();
    quenlib_test_reset();
    pw::setBaseAllocHooks(nullptr, nullptr);
}

// The slots a registration makes, counted in its dump.
size_t slotsOfOneRegistration()
{
    pw::registerCtor(pw::pluginConstructor);
    quenlib_test_construct();
    std::string dump(quenlib_test_dump(nullptr, 0) + 1, '\0');
    quenlib_test_dump(&dump[0], static_cast<unsigned int>(dump.size()));
    quenlib_test_release_all();
    quenlib_test_reset();
    pw::setBaseAllocHooks(nullptr, nullptr);
    size_t n = 0;
    for (size_t at = dump.find(" slot "); at != std::string::npos; at = dump.find(" slot ", at + 1))
        ++n;
    return n;
}

} // namespace

int main()
{
    static char module;
    pw::moduleHandle = &module;
    size_t slots = slotsOfOneRegistration();
    double ours = perCall(registerOnce);
    std::vector<pw::SNumber*> made(slots);
    double plain = perCall([&] {
        for (pw::SNumber*& s : made)
            s = new pw::SNumber;
        for (pw::SNumber* s : made)
            delete s;
    });
    printComparison("wavor4 registration (4 services, every type: " + std::to_string(slots) + " slots)", ours * 1e6,
                    "the same number of slot objects made and released with plain new/delete", plain * 1e6, "us");
    return 0;
}
