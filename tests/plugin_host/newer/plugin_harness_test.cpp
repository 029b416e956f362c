// The 32-bit harness: the stand-in host as quenlib.dll and the probe
// plug-in DLL loaded into one process, as the host would load a plug-in.
// One program, because every start of an emulated 32-bit process is slow.
#include <windows.h>

#include <gtest/gtest.h>

#include <time.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/plugin_host/newer/plugin_goldens.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugin_host/newer/wavor4_forms.h"
#include "tests/plugin_host/newer/wavor4_goldens.h"
#include "tests/plugin_host/pe_tables.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

const char* const HOST_DLL = ZV_PLUGIN_DIR "/newer/quenlib.dll";
const char* const PROBE_DLL = ZV_PLUGIN_DIR "/newer/probe.dll";
const char* const WAVOR4_DLL = ZV_PLUGIN_DIR "/newer/wavor4.dll";
const char* const PATHOR2_DLL = ZV_PLUGIN_DIR "/newer/pathor2.dll";
const char* const HYVO_DLL = ZV_PLUGIN_DIR "/newer/hyvo.dll";

std::string golden(const char* name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/plugins/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stand-in's test API, reached by name.
struct HostApi {
    HMODULE module = nullptr;
    int (*construct)() = nullptr;
    int (*constructors)() = nullptr;
    int (*managerRefs)() = nullptr;
    unsigned int (*dump)(char*, unsigned int) = nullptr;
    unsigned int (*handlerLog)(char*, unsigned int) = nullptr;
    int (*reply)(unsigned int, const unsigned char*, unsigned int, int) = nullptr;
    unsigned int (*lastSent)(unsigned char*, unsigned int) = nullptr;
    int (*unannounced)() = nullptr;
    int (*announced)() = nullptr;
    int (*releaseAll)() = nullptr;
    int (*windows)() = nullptr;
    int (*destroyedWindows)() = nullptr;
    int (*icons)() = nullptr;
    int (*iconsNotFrom)(void*) = nullptr;
    void (*reset)() = nullptr;
    unsigned int (*newObject)(const char*, char*, unsigned int) = nullptr;
    unsigned int (*form)(const char*, const char*, char*, unsigned int) = nullptr;
    void (*seed)(unsigned int) = nullptr;
    void* (*row)(const char*, unsigned int) = nullptr;
    void (*setName)(void*, const char*) = nullptr;
    int (*openTool)(void*, const char*) = nullptr;
    int (*press)(int, unsigned int) = nullptr;
    int (*pressSlot)(int, const char*) = nullptr;
    int (*persist)(int, int) = nullptr;
    unsigned int (*settings)(unsigned int, char*, unsigned int) = nullptr;

    template <class F> void bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        ASSERT_NE(f, nullptr) << name;
    }
    void load()
    {
        module = LoadLibraryA(HOST_DLL);
        ASSERT_NE(module, nullptr) << HOST_DLL;
        bind(construct, "quenlib_test_construct");
        bind(constructors, "quenlib_test_constructors");
        bind(managerRefs, "quenlib_test_manager_refs");
        bind(dump, "quenlib_test_dump");
        bind(handlerLog, "quenlib_test_handler_log");
        bind(reply, "quenlib_test_reply");
        bind(lastSent, "quenlib_test_last_sent");
        bind(unannounced, "quenlib_test_unannounced_bases");
        bind(announced, "quenlib_test_announced_blocks");
        bind(releaseAll, "quenlib_test_release_all");
        bind(windows, "quenlib_test_windows");
        bind(destroyedWindows, "quenlib_test_destroyed_windows");
        bind(icons, "quenlib_test_icons");
        bind(iconsNotFrom, "quenlib_test_icons_not_from");
        bind(reset, "quenlib_test_reset");
        bind(newObject, "quenlib_test_new_object");
        bind(form, "quenlib_test_form");
        bind(seed, "quenlib_test_seed");
        bind(row, "quenlib_test_row");
        bind(setName, "quenlib_test_set_name");
        bind(openTool, "quenlib_test_open_tool");
        bind(press, "quenlib_test_press");
        bind(pressSlot, "quenlib_test_press_slot");
        bind(persist, "quenlib_test_persist");
        bind(settings, "quenlib_test_settings");
    }
    // One call: each makes a new object and draws its random defaults.
    std::string newObjectOf(const char* title)
    {
        std::string text(1 << 16, '\0');
        unsigned int length = newObject(title, &text[0], static_cast<unsigned int>(text.size()));
        text.resize(length < text.size() ? length : text.size() - 1);
        return text;
    }
    std::string text(unsigned int (*get)(char*, unsigned int))
    {
        std::string t(get(nullptr, 0) + 1, '\0');
        get(&t[0], static_cast<unsigned int>(t.size()));
        t.pop_back();
        return t;
    }
    std::string sent()
    {
        std::string bytes(lastSent(nullptr, 0), '\0');
        lastSent(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned int>(bytes.size()));
        return bytes;
    }
};

TEST(PluginHarness, ProbeLoadsRegistersCrossesRecordsAndUnloads)
{
    HostApi host;
    ASSERT_NO_FATAL_FAILURE(host.load());
    int managerStart = host.managerRefs();

    HMODULE probe = LoadLibraryA(PROBE_DLL);
    ASSERT_NE(probe, nullptr) << PROBE_DLL;
    auto live = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "probeLiveCount")));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(host.constructors(), 1);   // the entry registered its constructor
    EXPECT_EQ(host.text(host.dump), ""); // and nothing else

    EXPECT_EQ(host.construct(), 1);
    EXPECT_EQ(host.managerRefs(), managerStart);
    std::string dump = host.text(host.dump);
    EXPECT_EQ(dump, golden("probe/probe.dump"));
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/probe-win32.dump", std::ios::binary) << dump;
    EXPECT_EQ(host.unannounced(), 0);
    EXPECT_GE(host.announced(), 2);

    // The plug-in's request, its nested record included, reads here.
    pw::nv::message sent;
    ASSERT_TRUE(readInto(sent, host.sent()));
    pw::nv::message nested(sent.getMessage(pw::nv::TYPE_MESSAGE | 2, pw::byte_vector()));
    EXPECT_STREQ(nested.getString(pw::nv::TYPE_STRING | 1, pw::string()).c_str(), "inner");

    // A reply made here reads there; the plug-in's echo reads here again.
    pw::nv::message reply = pluginRecord(parseM2CaseFields(
        {"08ff0004=2", "08ff0008=16646150", "20ff0009=6e6f", "28000005=4d320100fe0905", "88ff0001=88,1"}, 0));
    std::string bytes = flatOf(reply);
    ASSERT_EQ(
        host.reply(1, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()), 0),
        1);
    pw::nv::message echo;
    ASSERT_TRUE(readInto(echo, host.sent()));
    EXPECT_EQ(echo.getU32(pw::nv::TYPE_U32 | 1, 0), 7u);
    EXPECT_EQ(echo.getU32(pw::nv::TYPE_U32 | 3, 0), 0xFE0006u);
    EXPECT_TRUE(pw::nv::message(echo.getMessage(pw::nv::TYPE_MESSAGE | 2, pw::byte_vector())).equals(reply));

    // Every object of the plug-in ends before the plug-in is unloaded.
    EXPECT_GT(live(), 0);
    host.releaseAll();
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(host.windows(), 2);
    EXPECT_EQ(host.destroyedWindows(), 2);
    EXPECT_TRUE(FreeLibrary(probe));
}

TEST(PluginHarness, ProbeImportsOnlyTheSystemRuntimeAndTheHost)
{
    PeTables tables = readPeTablesOfFile(PROBE_DLL);
    ASSERT_TRUE(tables.valid);
    std::vector<std::string> expected = {"KERNEL32.dll", "msvcrt.dll", "quenlib.dll"};
    EXPECT_EQ(tables.importedDlls, expected);
    std::string exports;
    for (const std::string& name : tables.exportedNames)
        exports += name + "\n";
    EXPECT_EQ(exports, golden("probe/probe.exports"));
}

// A plug-in's own icon groups: one 16x16 image of 16 colours each.
void expectOwnIcons(HMODULE module, std::initializer_list<int> numbers)
{
    for (int number : numbers) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(number), MAKEINTRESOURCEA(14)); // RT_GROUP_ICON
        ASSERT_NE(found, nullptr) << number;
        const unsigned char* group = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(group, nullptr) << number;
        ASSERT_GE(SizeofResource(module, found), 20u) << number;
        EXPECT_EQ(group[4] | group[5] << 8, 1) << number << ": images in the group";
        EXPECT_EQ(group[6], 16) << number;
        EXPECT_EQ(group[7], 16) << number;
        EXPECT_EQ(group[8], 16) << number << ": colours";
    }
}

// The deliverable wireless plug-in in the same host: its entry only
// registers, its constructor registers the four services in order and
// gives the manager back, its types equal the goldens, its icons name its
// own module, and it imports and exports what a plug-in may.
TEST(PluginHarness, Wavor4LoadsAndRegistersItsServices)
{
    HostApi host;
    ASSERT_NO_FATAL_FAILURE(host.load());
    host.reset(); // a fresh host after the probe's case
    int managerStart = host.managerRefs();

    HMODULE wavor4 = LoadLibraryA(WAVOR4_DLL);
    ASSERT_NE(wavor4, nullptr) << WAVOR4_DLL;
    EXPECT_EQ(host.constructors(), 1);
    EXPECT_EQ(host.text(host.dump), "");
    EXPECT_EQ(host.construct(), 1);
    EXPECT_EQ(host.managerRefs(), managerStart);

    std::string dump = host.text(host.dump);
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/wavor4-win32.dump", std::ios::binary) << dump;
    std::vector<std::string> blocks = dumpBlocks(dump);
    std::vector<std::string> goldens = wavor4GoldenNames();
    ASSERT_EQ(blocks.size(), goldens.size()) << dump;
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], wavor4Golden(goldens[i].c_str())) << goldens[i];
    EXPECT_EQ(host.unannounced(), 0);
    EXPECT_GT(host.icons(), 0);
    EXPECT_EQ(host.iconsNotFrom(wavor4), 0);

    // The forms call the DLL's own condition tests.
    wavor4_forms::checkForms([&](const char* map, const char* values) {
        std::string text(host.form(map, values, nullptr, 0) + 1, '\0');
        host.form(map, values, &text[0], static_cast<unsigned int>(text.size()));
        text.pop_back();
        return text;
    });

    // A card form's "Scan..." opens the DLL's Scan window in the host: it
    // starts at once, runs on the reply, and "Close" stops and ends it.
    void* card = host.row("Wireless (Atheros AR5212)", 7);
    ASSERT_NE(card, nullptr);
    host.setName(card, "wlan1");
    ASSERT_EQ(host.openTool(card, "Scan..."), 1);
    std::string ok = flatOf(pw::nv::message());
    ASSERT_EQ(host.reply(1, reinterpret_cast<const unsigned char*>(ok.data()), static_cast<unsigned int>(ok.size()), 0),
              1);
    ASSERT_EQ(host.press(2, 2), 1); // window 2 is the Scan window's toolbar
    std::string log = host.text(host.handlerLog);
    EXPECT_NE(
        log.find("openWindow producer\ncreateMDIPane \"Scan <wlan1>\"\ncancel 0\nrequest 1 00000001 [88,6] cookie 0 "),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("\nsend 00000002 [88,6] "), std::string::npos) << log;
    std::string windows = host.text(host.dump);
    EXPECT_NE(windows.find("window 1 mdi \"Scan <wlan1>\"\n  destroy listener\n  persistent\n"), std::string::npos)
        << windows;
    EXPECT_NE(windows.find("  opened by \"wlan-scan\" id 7\n  shown\n  title \"Scan <wlan1> (running)\"\n"
                           "  destroyed\n  title \"Scan <wlan1>\"\n  persistent removed\n"),
              std::string::npos)
        << windows;

    // Its Snooper button: two tabs over combined maps made by the host
    // (windows 4 to 8 after the Scan window's three); Stop sends the stop.
    ASSERT_EQ(host.openTool(card, "Snooper..."), 1);
    // Saved, it keeps each table's layout in a new record of the host's and
    // their numbers in its own record (packed by the host, across modules).
    ASSERT_EQ(host.persist(4, 1), 1);
    std::string saved(host.settings(1, nullptr, 0) + 1, '\0');
    host.settings(1, &saved[0], static_cast<unsigned int>(saved.size()));
    EXPECT_STREQ(saved.c_str(), "net=02000000 sta=03000000");
    ASSERT_EQ(host.press(5, 0), 1);
    ASSERT_EQ(host.press(5, 1), 1);
    ASSERT_EQ(host.press(5, 2), 1);
    log = host.text(host.handlerLog);
    EXPECT_NE(log.find("\nrequest 2 00000001 [88,10] cookie 0 "), std::string::npos) << log;
    EXPECT_NE(log.find("\nsend 00000002 [88,10] "), std::string::npos) << log;
    windows = host.text(host.dump);
    EXPECT_NE(windows.find("window 6 tabbed\n  tab \"Networks\" window 7\n  tab \"Stations\" window 8\n"),
              std::string::npos)
        << windows;
    EXPECT_NE(windows.find("  rows container 5\n"), std::string::npos) << windows;
    EXPECT_NE(windows.find("combined of container 2 and container 3"), std::string::npos) << windows;

    // Its Sniff button: the host's window of the DLL's sniffer action on
    // the card (window 9), whose buttons call back into the DLL to open the
    // capture settings and, twice, the packets table.
    ASSERT_EQ(host.openTool(card, "Sniff..."), 1);
    ASSERT_EQ(host.pressSlot(9, "Settings"), 1);
    ASSERT_EQ(host.pressSlot(9, "Packets"), 1);
    ASSERT_EQ(host.pressSlot(9, "Packets"), 1);
    windows = host.text(host.dump);
    for (const char* expected :
         {"window 9 action \"Sniffer\" id 7 interface=00000007\n  opened by \"wlan-sniff\" id 7\n  shown\n"
          "  pressed \"Settings\"\n  pressed \"Packets\"\n  pressed \"Packets\"\n",
          "window 10 form of the object at 88,9\n  opened by \"holder-88,9\"\n  shown\n",
          "window 11 window of map \"Sniffed Wireless Packets\"\n  opened by \"wlan-packs\"\n  shown\n",
          "window 12 window of map \"Sniffed Wireless Packets\"\n  opened by \"wlan-packs\"\n  shown\n"})
        EXPECT_NE(windows.find(expected), std::string::npos) << expected << "\n" << windows;

    expectOwnIcons(wavor4, {300, 301, 302, 303, 304, 305, 306, 307, 310, 311, 312, 313});
    EXPECT_EQ(FindResourceA(wavor4, MAKEINTRESOURCEA(308), MAKEINTRESOURCEA(14)), nullptr);

    host.releaseAll();
    host.reset();
    EXPECT_TRUE(FreeLibrary(wavor4));

    PeTables tables = readPeTablesOfFile(WAVOR4_DLL);
    ASSERT_TRUE(tables.valid);
    std::vector<std::string> expected = {"KERNEL32.dll", "msvcrt.dll", "quenlib.dll"};
    EXPECT_EQ(tables.importedDlls, expected);
    std::string exports;
    for (const std::string& name : tables.exportedNames)
        exports += name + "\n";
    EXPECT_EQ(exports, wavor4Golden("exports"));
}

std::string exportsOf(const char* dll)
{
    PeTables tables = readPeTablesOfFile(dll);
    EXPECT_TRUE(tables.valid) << dll;
    std::vector<std::string> expected = {"KERNEL32.dll", "msvcrt.dll", "quenlib.dll"};
    EXPECT_EQ(tables.importedDlls, expected) << dll;
    std::string exports;
    for (const std::string& name : tables.exportedNames)
        exports += name + "\n";
    return exports;
}

std::string fieldOf(const std::string& record, const std::string& caption)
{
    size_t at = record.find(caption + "=");
    if (at == std::string::npos)
        return "missing";
    size_t start = at + caption.size() + 1;
    return record.substr(start, record.find('\n', start) - start);
}

// Loads a routing or virtual-machine plug-in into a fresh host: its entry
// only registers, its constructor registers its services in order and gives
// the manager back, every service equals its golden and every icon names
// the plug-in's own module.
HMODULE loadAndCompare(HostApi& host, const char* dll, const char* plugin, const std::vector<std::string>& goldens)
{
    host.reset();
    int managerStart = host.managerRefs();
    HMODULE module = LoadLibraryA(dll);
    EXPECT_NE(module, nullptr) << dll;
    if (!module)
        return nullptr;
    EXPECT_EQ(host.constructors(), 1);
    EXPECT_EQ(host.text(host.dump), "");
    EXPECT_EQ(host.construct(), 1);
    EXPECT_EQ(host.managerRefs(), managerStart);
    std::string dump = host.text(host.dump);
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/" + plugin + "-win32.dump", std::ios::binary) << dump;
    std::vector<std::string> blocks = dumpBlocks(dump);
    EXPECT_EQ(blocks.size(), goldens.size()) << dump;
    for (size_t i = 0; i < blocks.size() && i < goldens.size(); ++i)
        EXPECT_EQ(blocks[i], pluginGolden(plugin, goldens[i])) << goldens[i];
    EXPECT_EQ(host.iconsNotFrom(module), 0);
    return module;
}

// The system runtime's generator written out: the expectation of a seeded
// run, independent of the runtime the plug-in calls.
struct RuntimeRand {
    unsigned int state;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    std::string mac()
    {
        char text[32];
        int b[5];
        for (int& v : b)
            v = next() * 256 / 32768;
        snprintf(text, sizeof text, "[6] 02:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4]);
        return text;
    }
};

TEST(PluginHarness, RoutingAndVirtualMachinePluginsRegisterAndFillNewObjects)
{
    HostApi host;
    ASSERT_NO_FATAL_FAILURE(host.load());

    HMODULE pathor2 = loadAndCompare(host, PATHOR2_DLL, "pathor2", pathor2GoldenNames());
    ASSERT_NE(pathor2, nullptr);
    EXPECT_GT(host.icons(), 0);
    expectOwnIcons(pathor2, {300, 301, 302, 304});
    unsigned int before = static_cast<unsigned int>(time(nullptr));
    std::string key = host.newObjectOf("RIP Key");
    unsigned int after = static_cast<unsigned int>(time(nullptr));
    char low[32], high[32];
    snprintf(low, sizeof low, "%08x 00000000", before - before % 86400);
    snprintf(high, sizeof high, "%08x 00000000", after - after % 86400);
    std::string from = fieldOf(key, "Valid From");
    EXPECT_TRUE(from == low || from == high) << key;
    EXPECT_EQ(fieldOf(key, "Valid Until"), "ffffffff 00000000") << key;
    host.releaseAll();
    host.reset();
    EXPECT_TRUE(FreeLibrary(pathor2));
    EXPECT_EQ(exportsOf(PATHOR2_DLL), pluginGolden("pathor2", "exports"));

    HMODULE hyvo = loadAndCompare(host, HYVO_DLL, "hyvo", hyvoGoldenNames());
    ASSERT_NE(hyvo, nullptr);
    expectOwnIcons(hyvo, {101});
    host.seed(4242);
    RuntimeRand rand = {4242};
    std::string machine = host.newObjectOf("Hyvo Interface");
    std::string first = rand.mac(), second = rand.mac();
    EXPECT_EQ(fieldOf(machine, "VM MAC Address"), first) << machine;
    EXPECT_EQ(fieldOf(machine, "Dynamic MAC Address"), second) << machine;
    EXPECT_EQ(fieldOf(host.newObjectOf("Interface"), "MAC Address"), rand.mac());
    host.releaseAll();
    host.reset();
    EXPECT_TRUE(FreeLibrary(hyvo));
    EXPECT_EQ(exportsOf(HYVO_DLL), "");
}

} // namespace
