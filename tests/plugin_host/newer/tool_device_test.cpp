// A wireless tool's run against the stand-in host: the start request, its
// withdrawal and the stop command go through the global handler to the
// tool's path with the field that names the interface, the replies come
// back to the run, errors reach the host's box under the tool's title, and
// the result containers are told what to fetch and when to poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/wavor4/tool_device.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugins/plugin_test_support.h"
#include "tests/support/getter_text.h"

using namespace plugin_test;

namespace {

class Interface : public pw::IObject {
public:
    Interface() { id = 7; }
    const unsigned char* fields() override { return nullptr; }
};

// The handler's log without the records' bytes: "request 1 00000001
// [88,6] cookie 0", "send 00000002 [88,6]", "cancel 1", "showError \"T\"".
std::vector<std::string> handlerCalls()
{
    std::vector<std::string> calls;
    std::string log = textOf(quenlib_test_handler_log);
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        std::string line = log.substr(at, end - at);
        at = end + 1;
        if (line.rfind("reply ", 0) == 0)
            continue;
        size_t bytes = line.rfind(' ');
        bool hasRecord = line.rfind("cancel", 0) != 0;
        calls.push_back(hasRecord ? line.substr(0, bytes) : line);
    }
    return calls;
}

std::string containerLines(const std::string& dump)
{
    if (dump.rfind("container ", 0) == 0)
        return dump;
    size_t at = dump.find("\ncontainer ");
    return at == std::string::npos ? "" : dump.substr(at + 1);
}

bool reply(unsigned int k, bool error)
{
    pw::nv::message m;
    if (error)
        m.setU32(pw::nv::TYPE_U32 | pw::nv::SYS_ERRNO, 5);
    std::string bytes = flatOf(m);
    return quenlib_test_reply(k, reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<unsigned int>(bytes.size()), 1) == 1;
}

struct Case {
    const pw::ToolConstants* tool;
    const char* path;
    unsigned int field;
    const char* error;
    std::vector<unsigned int> tables; // second numbers of the containers' paths
};

// The window's part: the title, with or without the running marker.
class TitledDevice : public pw::ToolDevice {
public:
    using ToolDevice::ToolDevice;
    void retitle(bool running) override { titles += running ? "R" : "i"; }
    std::string titles;
};

const Case CASES[] = {
    {&pw::SCAN_TOOL, "88,6", 0xFE0001, "Scanning Error", {6}},
    {&pw::ALIGNMENT_TOOL, "88,5", 0xFE0001, "Alignment Error", {5}},
    {&pw::FREQUENCY_USAGE_TOOL, "88,8", 0xFE0001, "Frequency Usage Error", {8}},
    {&pw::SNOOPER_TOOL, "88,10", 10000, "Snooper Error", {11, 12, 13}},
};

TEST(ToolDevice, EachToolTalksToItsPathWithItsFieldAndTitle)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.error);
        bool snooper = c.tool->pattern == pw::ToolRun::SNOOPER;
        quenlib_test_manager_refs(); // a host with its manager lists its containers
        Interface* iface = new Interface;
        iface->addRef();
        pw::vector<pw::IObjectMap*> containers;
        for (unsigned int table : c.tables) {
            const unsigned int path[] = {88, table, HOST_PATH_END};
            containers.push_back(pw::getObjectMap(path));
        }
        TitledDevice* device = new TitledDevice(*c.tool, iface, containers);
        device->addRef();

        device->run().start();
        pw::nv::message sent;
        std::string bytes(quenlib_test_last_sent(nullptr, 0), '\0');
        quenlib_test_last_sent(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned int>(bytes.size()));
        ASSERT_TRUE(readInto(sent, bytes));
        EXPECT_EQ(sent.getU32(pw::nv::TYPE_U32 | c.field, 0), 7u);
        EXPECT_EQ(sent.fieldCount(), 1u);
        ASSERT_TRUE(reply(1, false)); // success: the rows are fetched and polled
        device->run().stop();
        device->run().start();
        ASSERT_TRUE(reply(2, true)); // an error: one box under the tool's title
        device->run().stop();        // withdraws the pending start
        reply(2, false);             // a late success, forced past the withdrawal

        std::string p = std::string("[") + c.path + "]";
        std::vector<std::string> expected;
        if (!snooper)
            expected = {"cancel 0",
                        "request 1 00000001 " + p + " cookie 0",
                        "send 00000002 " + p,
                        "cancel 0",
                        "request 2 00000001 " + p + " cookie 0",
                        std::string("showError \"") + c.error + "\"",
                        "cancel 0",
                        "send 00000002 " + p};
        else
            expected = {"request 1 00000001 " + p + " cookie 0",
                        "send 00000002 " + p,
                        "cancel 0",
                        "request 2 00000001 " + p + " cookie 0",
                        std::string("showError \"") + c.error + "\"",
                        "send 00000002 " + p,
                        "cancel 0"};
        EXPECT_EQ(handlerCalls(), expected);

        char field[16];
        snprintf(field, sizeof field, "%08x", 0x08000000u | c.field);
        std::string containersSeen = containerLines(textOf(quenlib_test_dump));
        std::string expectedContainers;
        for (size_t i = 0; i < c.tables.size(); ++i) {
            expectedContainers +=
                "container " + std::to_string(i + 1) + " path 88," + std::to_string(c.tables[i]) + "\n";
            if (!snooper)
                expectedContainers += std::string("  request field ") + field + " = 7\n  clear\n";
            else
                expectedContainers += std::string("  request field ") + field + " = 7\n";
            // The snooper's networks and stations poll with the host's option.
            expectedContainers +=
                std::string("  start\n  poll 1000") + (snooper && i > 0 ? " option 65541" : "") + "\n  poll 0\n";
            if (!snooper)
                expectedContainers += "  clear\n";
            else
                expectedContainers += "  poll 0\n";
        }
        EXPECT_EQ(containersSeen, expectedContainers);
        EXPECT_EQ(device->titles, snooper ? "Rii" : "Ri");

        device->release();
        iface->release();
        quenlib_test_reset();
    }
}

// An error that carries only its status (no number, no text) still gives
// one box under the tool's title, and the tool stays idle.
TEST(ToolDevice, AnErrorWithoutTextGivesOneBox)
{
    quenlib_test_manager_refs();
    Interface* iface = new Interface;
    iface->addRef();
    TitledDevice* device = new TitledDevice(pw::SCAN_TOOL, iface, pw::vector<pw::IObjectMap*>());
    device->addRef();
    device->run().start();
    pw::nv::message bare;
    bare.setU32(pw::nv::TYPE_U32 | pw::nv::SYS_STATUS, 2);
    std::string bytes = flatOf(bare);
    ASSERT_EQ(quenlib_test_reply(1, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned int>(bytes.size()), 0),
              1);
    std::vector<std::string> calls = handlerCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("showError \"Scanning Error\"")), 1);
    EXPECT_FALSE(device->run().running());
    EXPECT_EQ(device->titles, "");
    device->release();
    iface->release();
    quenlib_test_reset();
}

} // namespace
