// wavor4 linked with the stand-in host: the constructor alone registers,
// four services in their order with the manager's count given back, every
// type equal to its service's golden dump (and the kept tool types to
// theirs), every checked base inside an announced block, and every icon
// from the plug-in's own module.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "plugins/wavor4/card_slots.h"
#include "plugins/wavor4/wavor4.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugin_host/newer/wavor4_forms.h"
#include "tests/plugin_host/newer/wavor4_goldens.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

std::string dumpText()
{
    std::string text(quenlib_test_dump(nullptr, 0) + 1, '\0');
    quenlib_test_dump(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

class Wavor4Registration : public ::testing::Test {
protected:
    void TearDown() override
    {
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }
};

TEST_F(Wavor4Registration, FourServicesInOrderEachEqualToItsGolden)
{
    int managerStart = quenlib_test_manager_refs();
    static char module;
    pw::moduleHandle = &module;
    pw::registerCtor(pw::pluginConstructor);
    EXPECT_EQ(dumpText(), "") << "registering the constructor registers nothing";
    ASSERT_EQ(quenlib_test_construct(), 1);
    EXPECT_EQ(quenlib_test_manager_refs(), managerStart);

    std::string dump = dumpText();
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/wavor4.dump", std::ios::binary) << dump;
    std::vector<std::string> blocks = dumpBlocks(dump);
    std::vector<std::string> goldens = wavor4GoldenNames();
    ASSERT_EQ(blocks.size(), goldens.size()) << dump;
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i], wavor4Golden(goldens[i].c_str())) << goldens[i];

    EXPECT_EQ(quenlib_test_slots_in_several_types(), 0) << "every card map builds its own slot list";
    EXPECT_EQ(quenlib_test_unannounced_bases(), 0);
    EXPECT_GT(quenlib_test_announced_blocks(), 0);
    EXPECT_GT(quenlib_test_icons(), 0);
    EXPECT_EQ(quenlib_test_icons_not_from(&module), 0);
}

std::string hexOf(const std::string& bytes)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
        out += std::string(1, DIGITS[c >> 4]) + DIGITS[c & 15];
    return out;
}

std::string handlerLog()
{
    std::string text(quenlib_test_handler_log(nullptr, 0) + 1, '\0');
    quenlib_test_handler_log(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}

// The lines of one container of the dump, found by its heading.
std::string containerLines(const std::string& dump, const std::string& heading)
{
    size_t at = 0;
    do
        at = dump.find("\ncontainer ", at + 1);
    while (at != std::string::npos && dump.compare(dump.find(' ', at + 11), heading.size() + 2, " " + heading + "\n"));
    if (at == std::string::npos)
        return "";
    at = dump.find('\n', at + 1) + 1;
    size_t end = dump.find("\ncontainer ", at);
    return dump.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// The registration table's row actions on stations of the stand-in: the
// address tools only with a known "Last IP", the MAC tools always, and the
// copies as new rules of each list with the row's MAC address and
// interface written at the list's own places. Every slot reference and
// the lists' map references resolve once, however often the actions run.
// (The references are the plug-in's process-wide caches: every case of
// them runs in this one registration.)
TEST_F(Wavor4Registration, RowActionsReachTheStationOrCopyIt)
{
    static char module;
    pw::moduleHandle = &module;
    pw::registerCtor(pw::pluginConstructor);
    ASSERT_EQ(quenlib_test_construct(), 1);
    int lookupsBefore = quenlib_test_slot_lookups();
    int mapRefsBefore = quenlib_test_map_refs();

    const unsigned char mac[] = {0x00, 0x0c, 0x42, 0x01, 0x02, 0x03};
    const unsigned char address[] = {10, 0, 0, 5};
    unsigned int addressValue;
    memcpy(&addressValue, address, 4);
    void* unknown = quenlib_test_row("Registration", 1);
    void* known = quenlib_test_row("Registration", 2);
    ASSERT_TRUE(unknown && known);
    for (void* row : {unknown, known}) {
        ASSERT_EQ(quenlib_test_set_raw(row, "MAC Address", mac, sizeof mac), 1);
        ASSERT_EQ(quenlib_test_set_u32(row, "Interface", 7), 1);
    }
    ASSERT_EQ(quenlib_test_set_u32(known, "Last IP", addressValue), 1);

    const struct {
        void* row;
        const char* action;
        const char* logged;
    } cases[] = {
        {unknown, "Ping", ""},
        {unknown, "Telnet", ""},
        {unknown, "Lantern", ""},
        {known, "Ping", "ipPing 10.0.0.5\n"},
        {known, "Telnet", "telnet 10.0.0.5\n"},
        {known, "Lantern", "lantern interface 7 10.0.0.5\n"},
        {unknown, "MAC Ping", "macPing 000c42010203\n"},
        {known, "MAC Telnet", "macTelnet 000c42010203\n"},
        {known, "Copy to Access List", ""},
        {known, "Copy to Access List", ""},
        {unknown, "Copy to Connect List", ""},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            std::string before = handlerLog();
            ASSERT_EQ(quenlib_test_act(c.row, c.action), 1) << c.action;
            EXPECT_EQ(handlerLog().substr(before.size()), c.logged)
                << c.action << (c.row == known ? " with" : " without") << " an address";
        }

    // Two rounds: four access rules and two connect rules, each made with
    // no id yet from an empty record and added as new.
    const std::string emptyRecord = hexOf(flatOf(pw::nv::message()));
    const std::string made = "  create id 4294967295 record " + emptyRecord + "\n";
    const std::string accessRule =
        made + "  add id 4294967295 flags 0 MAC Address=[6] 00:0c:42:01:02:03;Interface=00000007;\n";
    const std::string connectRule =
        made + "  add id 4294967295 flags 0 Interface=00000007;MAC Address=[6] 00:0c:42:01:02:03;\n";
    std::string dump = dumpText();
    EXPECT_EQ(containerLines(dump, "path 88,2"), accessRule + accessRule + accessRule + accessRule) << dump;
    EXPECT_EQ(containerLines(dump, "path 88,15"), connectRule + connectRule) << dump;

    // "Last IP", "Interface" and "MAC Address" of the row, and the two
    // slots of each list; one map reference for each list.
    EXPECT_EQ(quenlib_test_slot_lookups() - lookupsBefore, 7);
    EXPECT_EQ(quenlib_test_map_refs() - mapRefsBefore, 2);
}

// The band slots of "Tandrel Dual" find the radio slot they name in the
// form's type at realisation; the "Band" of the base map names none.
TEST_F(Wavor4Registration, BandSlotsFindTheirRadioSlotInTheirForm)
{
    pw::CMap& dual = pw::buildTandrelDual();
    pw::SlotMaster form;
    form.type = &dual;
    const struct {
        const char* band;
        const char* radio;
    } cases[] = {{"Tx Band", "Tx Radio"}, {"Rx Band", "Rx Radio"}};
    for (const auto& c : cases) {
        pw::Slot* slot = dual.slot(c.band);
        ASSERT_TRUE(slot) << c.band;
        pw::BandSlot* band = static_cast<pw::BandSlot*>(slot);
        ASSERT_STREQ(band->radioSlotName, c.radio);
        band->realize(&form);
        EXPECT_EQ(band->radioSlot, dual.slot(c.radio)) << c.band;
        EXPECT_TRUE(band->radioSlot) << c.band;
    }
}

#if !defined(_WIN32)
// A radio slot name the form lacks is this plug-in's own fault: the
// assertion's line, then the end of the process.
TEST(Wavor4Assertions, ABandSlotWhoseRadioSlotIsMissingStops)
{
    pw::CMap& bare = pw::cmap("bare");
    pw::BandSlot& band = pw::bandSlot("Tx Band");
    band.radioSlotName = "Tx Radio";
    bare.add(band);
    pw::SlotMaster form;
    form.type = &bare;
    EXPECT_DEATH(band.realize(&form), "ASSERT in wireless:866");
    quenlib_test_reset();
}
#endif

} // namespace

// The forms through the stand-in's evaluation of the plug-in's condition
// tests and deck panes (wavor4_forms.h), and the condition "reg" that
// every card map registers and no slot names.
TEST_F(Wavor4Registration, FormsShowWhatTheirConditionsAndDecksAllow)
{
    static char module;
    pw::moduleHandle = &module;
    pw::registerCtor(pw::pluginConstructor);
    ASSERT_EQ(quenlib_test_construct(), 1);
    wavor4_forms::checkForms([](const char* map, const char* values) {
        std::string text(quenlib_test_form(map, values, nullptr, 0) + 1, '\0');
        quenlib_test_form(map, values, &text[0], static_cast<unsigned int>(text.size()));
        text.pop_back();
        return text;
    });
    // "reg" is registered in every card map, and no slot names it.
    std::string dump = dumpText();
    EXPECT_NE(dump.find("condition \"reg\" on Frequency Mode"), std::string::npos);
    for (size_t at = 0, end; (end = dump.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = dump.substr(at, end - at);
        if (line.find("slot ") != std::string::npos) {
            EXPECT_EQ(line.find("condition \"reg\""), std::string::npos) << line;
        }
    }
}
