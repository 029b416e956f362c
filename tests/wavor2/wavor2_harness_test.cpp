// The 32-bit harness of wavor2: the older stand-in host as quenlib.dll and
// wavor2.dll loaded into one process, as the older host loads the plug-in.
// One program, because every start of an emulated 32-bit process is slow;
// the details are wavor2_plugin_test's, natively and in every tree.
#include <string.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "foundation/message.h"
#include "tests/peer/device_tables.h"
#include "tests/plugin_host/pe_tables.h"

namespace {

const char* const HOST_DLL = ZV_PLUGIN_DIR "/older/quenlib.dll";
const char* const WAVOR2_DLL = ZV_PLUGIN_DIR "/older/wavor2.dll";

struct HostApi {
    HMODULE module = nullptr;
    int (*construct)() = nullptr;
    int (*constructors)() = nullptr;
    int (*managerRefs)() = nullptr;
    int (*start)() = nullptr;
    int (*liveIcons)() = nullptr;
    unsigned int (*dump)(char*, unsigned int) = nullptr;
    int (*addInterface)(unsigned int, unsigned int, const unsigned char*, unsigned int) = nullptr;
    int (*releaseAll)() = nullptr;
    void (*setReplySource)(unsigned int (*)(const unsigned char*, unsigned int, unsigned char*,
                                            unsigned int)) = nullptr;
    int (*loadTables)() = nullptr;
    unsigned int (*row)(const char*, unsigned int, unsigned char*, unsigned int) = nullptr;
    int (*openService)(const char*) = nullptr;
    unsigned int (*windowDump)(char*, unsigned int) = nullptr;
    int (*select)(unsigned int, const unsigned int*, unsigned int) = nullptr;
    int (*press)(const char*) = nullptr;
    int (*rowAction)(const char*, unsigned int) = nullptr;
    void (*closeWindow)() = nullptr;
    int (*openObject)(const char*, unsigned int) = nullptr;
    unsigned int (*formDump)(char*, unsigned int) = nullptr;
    int (*formType)(const char*, const char*) = nullptr;
    void (*closeForm)() = nullptr;
    unsigned int (*actions)(char*, unsigned int) = nullptr;

    template <class F> void bind(F& f, const char* name)
    {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        ASSERT_NE(f, nullptr) << name;
    }
    void load()
    {
        module = LoadLibraryA(HOST_DLL);
        ASSERT_NE(module, nullptr) << HOST_DLL;
        bind(construct, "quenlib_older_test_construct");
        bind(constructors, "quenlib_older_test_constructors");
        bind(managerRefs, "quenlib_older_test_manager_refs");
        bind(start, "quenlib_older_test_start");
        bind(liveIcons, "quenlib_older_test_live_icons");
        bind(dump, "quenlib_older_test_dump");
        bind(addInterface, "quenlib_older_test_add_interface");
        bind(releaseAll, "quenlib_older_test_release_all");
        bind(setReplySource, "quenlib_older_test_set_reply_source");
        bind(loadTables, "quenlib_older_test_load");
        bind(row, "quenlib_older_test_row");
        bind(openService, "quenlib_older_test_open_service");
        bind(windowDump, "quenlib_older_test_window_dump");
        bind(select, "quenlib_older_test_window_select");
        bind(press, "quenlib_older_test_window_press");
        bind(rowAction, "quenlib_older_test_window_row_action");
        bind(closeWindow, "quenlib_older_test_window_close");
        bind(openObject, "quenlib_older_test_open_object");
        bind(formDump, "quenlib_older_test_form_dump");
        bind(formType, "quenlib_older_test_form_type");
        bind(closeForm, "quenlib_older_test_form_close");
        bind(actions, "quenlib_older_test_actions");
    }
    std::string recording()
    {
        std::string t(dump(nullptr, 0) + 1, '\0');
        dump(&t[0], static_cast<unsigned int>(t.size()));
        t.pop_back();
        return t;
    }
};

// The device's tables, answering the stand-in in "M2" bytes.
peer::DeviceTables* device = nullptr;

unsigned int answer(const unsigned char* request, unsigned int length, unsigned char* reply, unsigned int capacity)
{
    nv::message r;
    std::vector<nv::message> out;
    if (!device || !r.unflatten(request, length) || !device->handle(r, std::map<uint32_t, peer::Rule>(), out) ||
        out.empty())
        return 0;
    nv::byte_vector bytes = out[0].flatten();
    if (bytes.size() <= capacity)
        memcpy(reply, &bytes[0], bytes.size());
    return bytes.size();
}

TEST(Wavor2Harness, LoadsRegistersStartsAndUnloads)
{
    HostApi host;
    ASSERT_NO_FATAL_FAILURE(host.load());
    HMODULE plugin = LoadLibraryA(WAVOR2_DLL);
    ASSERT_NE(plugin, nullptr) << WAVOR2_DLL;
    EXPECT_NE(GetProcAddress(plugin, "_Z9startWLanv"), nullptr);
    EXPECT_EQ(host.constructors(), 1) << "one registerCtor";
    EXPECT_EQ(host.recording(), "");

    EXPECT_EQ(host.construct(), 1);
    EXPECT_EQ(host.managerRefs(), 1) << "the manager's count is restored";
    EXPECT_EQ(host.start(), 3);
    std::string recording = host.recording();
    const std::string constructed = "service \"srvc\" \"aironet\"\n"
                                    "service \"srvc\" \"wavelan\"\n"
                                    "map 88,2 flag=1\n"
                                    "map 88,1 flag=0\n"
                                    "map-flag 88,1 1\n"
                                    "map-polling 88,1 5000 2\n"
                                    "ordered-map 88,15 flag=1 ordered=1\n"
                                    "map 88,14 flag=1\n"
                                    "holder 88,5 Wireless Alignment Settings\n"
                                    "holder 88,10 Snooper Settings\n"
                                    "holder 88,9 Sniffer Setttings\n"
                                    "map 88,9 flag=0\n"
                                    "map-polling 88,9 5000 0\n"
                                    "provider \"wlan-\"\n"
                                    "service \"srvc\" \"wlan\"\n";
    const std::string started = "icon 300\n"
                                "type 5 \"Aironet PC\" flag=0\n"
                                "icon 306\n"
                                "type 13 \"Wavelan\" flag=0\n"
                                "flag NUL \"\"\n"
                                "flag A \"active\"\n"
                                "flag B \"bss\"\n"
                                "flag P \"privacy\"\n"
                                "flag Q \"quendrix network\"\n"
                                "flag T \"tandrel\"\n"
                                "flag A \"access point\"\n"
                                "flag N \"access point\"\n"
                                "flag E \"crc error\"\n"
                                "icon 302\nicon 310\nicon 311\nicon 312\nicon 313\nicon 303\nicon 301\nicon 307\n"
                                "filtered-map interfaces holds{2,5,6,13,35,36,38} field=0x10001\n"
                                "type 35 \"VirtualAP\" flag=1\n"
                                "view-type 35 \"VirtualAP\" flag=1\n"
                                "type 36 \"WDS\" flag=1\n"
                                "view-type 36 \"WDS\" flag=1\n"
                                "type 38 \"Tandrel Dual\" flag=1\n"
                                "view-type 38 \"Tandrel Dual\" flag=1\n"
                                "launcher \"srvc\" \"wlan\" \"Wireless\" 99\n";
    EXPECT_EQ(recording, constructed + started);

    // The host builds interfaces through the plug-in's factories: the
    // object's table, packer and texts cross the module boundary. A type-35
    // record with a card type is a card, which fetches its hardware record.
    const unsigned char record[] = {0x4D, 0x32};
    EXPECT_EQ(host.addInterface(5, 1, record, sizeof record), 1);
    EXPECT_EQ(host.addInterface(13, 2, record, sizeof record), 1);
    EXPECT_EQ(host.addInterface(35, 3, record, sizeof record), 1) << "a virtual AP";
    nv::message card;
    card.set(nv::u32_id(0x7d1), 1);
    card.set(nv::u32_id(STD_ID), 4);
    nv::byte_vector cardBytes = card.flatten();
    EXPECT_EQ(host.addInterface(35, 4, &cardBytes[0], cardBytes.size()), 1) << "an Atheros card";
    recording = host.recording();
    EXPECT_EQ(recording.substr(constructed.size() + started.size()), "holder 88,3 unknown\n"
                                                                     "holder-command 88,3 0xfe0002 1\n"
                                                                     "holder-request 88,3 0xfe0001=4\n"
                                                                     "holder-start 88,3 0\n");
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/wavor2.dump", std::ios::binary) << recording;

    // The service's maps fill from the device through the plug-in's
    // factories and packers, and what the device sent goes back to device
    // form unchanged (the records left at their defaults elsewhere; every
    // field of every record is wavor2_plugin_test's): an access rule
    // (read-write) and a registration entry (read-only).
    peer::DeviceTables tables;
    std::vector<nv::message> notes;
    nv::message rule;
    rule.set(nv::raw_id(1), nv::byte_vector(6, 0x42));
    rule.set(nv::bool_id(2), true);
    rule.set(nv::bool_id(STD_DISABLED), false);
    rule.set(nv::u32_id(4), 0xFFFFFFB0u);
    rule.set(nv::string_id(STD_DESCR), string("the one rule"));
    nv::message entry;
    entry.set(nv::raw_id(1), nv::byte_vector(6, 0x17));
    entry.set(nv::u32_id(0x29), 0x0A000001u);
    entry.set(nv::string_id(0x22), string("6.x"));
    struct Table {
        const char* path;
        nv::message object;
    } served[] = {{"88,2", rule}, {"88,1", entry}};
    for (Table& t : served) {
        peer::Path p = {88, static_cast<uint32_t>(t.path[3] - '0')};
        tables.make(p, false);
        t.object.set(nv::u32_id(STD_ID), tables.add(p, t.object, notes));
    }
    device = &tables;
    host.setReplySource(answer);
    EXPECT_EQ(host.loadTables(), 2);
    for (const Table& t : served) {
        SCOPED_TRACE(t.path);
        std::vector<unsigned char> bytes(host.row(t.path, 0, nullptr, 0));
        ASSERT_FALSE(bytes.empty());
        host.row(t.path, 0, &bytes[0], static_cast<unsigned int>(bytes.size()));
        nv::message back;
        ASSERT_TRUE(back.unflatten(&bytes[0], static_cast<uint32_t>(bytes.size())));
        EXPECT_TRUE(back.contains(t.object)) << "every field the device sent comes back unchanged";
    }

    // Wireless Tables across the module boundary: the window, its columns,
    // listeners and events are the plug-in's objects in the host's hands.
    // (The interface view shows the two type-35 rows: the Aironet and
    // Wavelan interfaces above came without a record, so without a type.)
    ASSERT_EQ(host.openService("wlan"), 1);
    std::string window(host.windowDump(nullptr, 0) + 1, '\0');
    host.windowDump(&window[0], static_cast<unsigned int>(window.size()));
    window.pop_back();
    EXPECT_EQ(window.rfind("table-window \"Wireless Tables\" tabbed=1\ntab \"Interfaces\" flag=1 rows=2\n", 0), 0u)
        << window;
    EXPECT_NE(window.find("  row | 42:42:42:42:42:42 | 4294967216 | yes | yes | \n"), std::string::npos) << window;
    EXPECT_NE(window.find("  row | 0 |  | 17:17:17:17:17:17 | no | 1Mbps/1Mbps | 0.000 | 0 | no | 00:00:00\n"),
              std::string::npos)
        << window;
    const unsigned int station = served[1].object.get(nv::u32_id(STD_ID), 0u);
    ASSERT_EQ(host.select(2, &station, 1), 1);
    size_t before = host.recording().size();
    EXPECT_EQ(host.press("Reset"), 1);
    EXPECT_EQ(host.rowAction("Ping", 0), 1);
    EXPECT_EQ(host.press("Copy to Access List"), 1);
    EXPECT_EQ(host.recording().substr(before), "command 1 88,1 id=" + std::to_string(station) +
                                                   " fields=1\n"
                                                   "ip-ping 0xa000001\n"
                                                   "map-add 88,2 AP Access Rule <17:17:17:17:17:17> flag=0 id=2\n");
    host.closeWindow();

    // A new security profile's form: its views edit the plug-in's object
    // and the host evaluates the plug-in's conditions.
    ASSERT_EQ(host.openObject("88,14", 0xFFFFFFFEu), 1);
    auto form = [&]() {
        std::string t(host.formDump(nullptr, 0) + 1, '\0');
        host.formDump(&t[0], static_cast<unsigned int>(t.size()));
        t.pop_back();
        return t;
    };
    EXPECT_EQ(form().rfind("object-window \"New Securty Profile\" flag=1 groups=5 finished=1\ntab \"General\"\n"
                           "  \"Name\" string 0..4294967295 = profile1\n",
                           0),
              0u)
        << form();
    EXPECT_NE(form().find("  (hidden) [G1] \"Transmit Key\""), std::string::npos) << form();
    EXPECT_EQ(host.formType("Mode", "static keys optional"), 1);
    EXPECT_NE(form().find("\n  [G1] \"Transmit Key\" enum{0=key 0,1=key 1,2=key 2,3=key 3} = key 0\n"),
              std::string::npos)
        << form();
    EXPECT_EQ(host.formType("WPA Pre-Shared Key", "short"), 0);
    host.closeForm();
    // The alignment settings the service holds open their own form.
    ASSERT_EQ(host.openObject("88,5", 0xFFFFFFFFu), 1);
    EXPECT_EQ(form().rfind("object-window \"Wireless Alignment Settings\" flag=0 groups=0 finished=1\n"
                           "  \"Frame Size\" number/10 200..1500 \"\" = 0\n",
                           0),
              0u)
        << form();
    EXPECT_EQ(host.formType("Audio Min", "-2147483648"), 1);
    EXPECT_EQ(host.formType("Frames per Second", "101"), 0);
    host.closeForm();
    // The sniffer settings' form: the host's scaled interval and address
    // views over the plug-in's members, and its condition on streaming.
    ASSERT_EQ(host.openObject("88,9", 0xFFFFFFFFu), 1);
    EXPECT_NE(form().find("  \"Channel Time\" scaled-interval /100 0..4294967295 \"s\" = 0 s\n"), std::string::npos)
        << form();
    EXPECT_EQ(host.formType("Channel Time", "0.5"), 1);
    EXPECT_EQ(host.formType("Streaming Enabled", "yes"), 1);
    EXPECT_EQ(host.formType("Streaming Server", "10.0.0.1"), 1);
    EXPECT_NE(form().find("  \"Channel Time\" scaled-interval /100 0..4294967295 \"s\" = 0.5 s\n"), std::string::npos)
        << form();
    EXPECT_NE(form().find("  [G1] \"Streaming Server\" optional ip-address = 10.0.0.1\n"), std::string::npos) << form();
    host.closeForm();
    // The Atheros card's form: the band row's listener is the plug-in's,
    // told by the host's view, and the frequency choice it resets is the
    // host's; the choice watches the hardware holder while it shows.
    before = host.recording().size();
    ASSERT_EQ(host.openObject("20,0", 3), 1);
    EXPECT_NE(form().find(" flag=1 groups=8 finished=1\ntab \"General\"\n"), std::string::npos) << form();
    EXPECT_NE(host.recording().find("subscribe 88,3 ", before), std::string::npos) << host.recording().substr(before);
    EXPECT_EQ(host.formType("Band", "5GHz"), 1);
    EXPECT_NE(form().find("\n  \"Frequency\" enum{} events=1 = 0\n"), std::string::npos) << form();
    EXPECT_NE(form().find("\n  (hidden) [G1] \"Hide SSID\""), std::string::npos) << "station mode: no AP rows";
    EXPECT_EQ(host.formType("Mode", "ap bridge"), 1);
    EXPECT_EQ(form().find("(hidden) [G1] \"Hide SSID\""), std::string::npos) << form();
    host.closeForm();
    EXPECT_NE(host.recording().find("unsubscribe 88,3 ", before), std::string::npos) << host.recording().substr(before);
    host.setReplySource(nullptr);
    device = nullptr;

    // The card's sniffer action and save doit are the host's, held by the
    // plug-in's producer; the action's request holds the card.
    std::string live(host.actions(nullptr, 0) + 1, '\0');
    host.actions(&live[0], static_cast<unsigned int>(live.size()));
    live.pop_back();
    EXPECT_EQ(live,
              "action 88,9 period=1000 start=1/1 stop=2/1 poll=4/1 id=- request=\"Sniffer <>\" result=\"unknown\"\n"
              "doit 88,9 command=5 request=\"Save Sniffed Packets\"\n");
    host.releaseAll();
    EXPECT_EQ(host.liveIcons(), 2 + 8) << "icons stay with the plug-in's globals until it unloads";
    EXPECT_TRUE(FreeLibrary(plugin));
    EXPECT_EQ(host.liveIcons(), 0) << "unloading released the module-wide icons";
    // The service (held until unload) let go of the interface view, and
    // with the table its card: the card, its producers and their action
    // let go of each other.
    EXPECT_EQ(host.actions(nullptr, 0), 0u);
}

TEST(Wavor2Harness, ImportsOnlyTheRuntimeAndTheHostAndExportsItsNames)
{
    PeTables tables = readPeTablesOfFile(WAVOR2_DLL);
    ASSERT_TRUE(tables.valid);
    std::vector<std::string> imports = {"KERNEL32.dll", "msvcrt.dll", "quenlib.dll"};
    EXPECT_EQ(tables.importedDlls, imports);
    std::vector<std::string> exports = {
        "_Z9startWLanv",
        "_ZN9Interface5getIDEv",
        "_ZN9Interface5setIDEj",
        "_ZN9Interface7acquireEv",
        "_ZN9Interface7releaseEv",
        "_ZN9Interface8getOwnerEv",
        "_ZN9Interface8setOwnerEP12IObjectOwner",
        "_ZNK9Interface9getRefcntEv",
    };
    EXPECT_EQ(tables.exportedNames, exports);
}

} // namespace
