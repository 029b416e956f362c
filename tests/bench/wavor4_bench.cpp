// wavor4's registration against the stand-in host: the constructor's
// services and kept types built, then every reference released and the
// host's records dropped, against making and releasing the same number of
// slot objects with plain new and delete. Then the host calls of each
// tool's start-to-running script (start, the device's success, the rows'
// fetch and polling) with many rows in its containers against few: the
// rows are the host's, so the count must not grow with them.
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "plugins/wavor4/tool_device.h"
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
    dump.insert(0, "\n"); // the containers may open the dump
    quenlib_test_release_all();
    quenlib_test_reset();
    pw::setBaseAllocHooks(nullptr, nullptr);
    size_t n = 0;
    for (size_t at = dump.find(" slot "); at != std::string::npos; at = dump.find(" slot ", at + 1))
        ++n;
    return n;
}

// An object the containers hold, as the device's rows would be.
class Row : public pw::IObject {
public:
    explicit Row(unsigned int rowId) { id = rowId; }
    const unsigned char* fields() override { return nullptr; }
};

class TitledDevice : public pw::ToolDevice {
public:
    using ToolDevice::ToolDevice;
    void retitle(bool) override {}
};

size_t linesOf(unsigned int (*get)(char*, unsigned int), const char* skipped)
{
    std::string text(get(nullptr, 0) + 1, '\0');
    get(&text[0], static_cast<unsigned int>(text.size()));
    size_t n = 0;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (text.compare(at, strlen(skipped), skipped) != 0)
            ++n;
    return n;
}

// The host calls from a tool's start to its running state: the handler's
// (the reply the test delivers left out) and the containers' (the dump's
// lines of its containers, headings left out).
size_t hostCallsToRunning(const pw::ToolConstants& tool, const std::vector<unsigned int>& tables, unsigned int rows)
{
    quenlib_test_manager_refs(); // a host with a manager lists its containers
    Row* iface = new Row(7);
    iface->addRef();
    pw::vector<pw::IObjectMap*> containers;
    std::vector<Row*> made;
    for (unsigned int table : tables) {
        const unsigned int path[] = {88, table, HOST_PATH_END};
        containers.push_back(pw::getObjectMap(path));
        for (unsigned int i = 0; i < rows; ++i) {
            made.push_back(new Row(i + 1));
            made.back()->addRef();
            quenlib_test_place(static_cast<pw::IObject*>(made.back()), 88, table);
        }
    }
    size_t before = linesOf(quenlib_test_handler_log, "reply ");
    TitledDevice* device = new TitledDevice(tool, iface, containers);
    device->addRef();
    device->run().start();
    pw::nv::message success;
    pw::byte_vector flat;
    success.flatten(flat);
    // The start is the fresh host's first request.
    if (quenlib_test_reply(1, flat.data(), static_cast<unsigned int>(flat.size()), 0) != 1)
        fprintf(stderr, "%s: the start request was not answered\n", tool.errorTitle);
    size_t calls = linesOf(quenlib_test_handler_log, "reply ") - before;
    std::string dump(quenlib_test_dump(nullptr, 0) + 1, '\0');
    quenlib_test_dump(&dump[0], static_cast<unsigned int>(dump.size()));
    dump.insert(0, "\n"); // the containers may open the dump
    for (size_t at = dump.find("\ncontainer "); at != std::string::npos; at = dump.find("\n", at + 1))
        if (dump.compare(at + 1, 2, "  ") == 0)
            ++calls;
    device->run().stop();
    device->release();
    iface->release();
    quenlib_test_reset();
    for (Row* r : made)
        r->release();
    return calls;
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
    const struct {
        const char* what;
        const pw::ToolConstants* tool;
        std::vector<unsigned int> tables;
    } tools[] = {
        {"scan", &pw::SCAN_TOOL, {6}},
        {"alignment", &pw::ALIGNMENT_TOOL, {5}},
        {"frequency usage", &pw::FREQUENCY_USAGE_TOOL, {8}},
        {"snooper", &pw::SNOOPER_TOOL, {11, 12, 13}},
    };
    for (const auto& t : tools) {
        size_t many = hostCallsToRunning(*t.tool, t.tables, 10000);
        size_t few = hostCallsToRunning(*t.tool, t.tables, 10);
        // Fewer calls are better: the ratio is few/many, 1 when equal.
        printf("%s start to running, host calls (10000 rows): ours %zu calls, the same with 10 rows %zu calls, "
               "ratio %.3g\n",
               t.what, many, few, many ? static_cast<double>(few) / static_cast<double>(many) : 0.0);
    }
    return 0;
}
