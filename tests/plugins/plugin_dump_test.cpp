// The record dump: field and value names, route names, the order of the
// lines, nesting and its bound.
#include <gtest/gtest.h>

#include "plugins/common/field_names.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;
using pw::nv::message;

namespace {

// Pins the exact text a record's dump produces, together with the name lookup whose results show
// up in it. Most records are built from short key=value case fields, dumped into a string through
// dumpOf and compared whole, so a change in spacing, number format or line order fails the test.
// The nesting test builds its record by flattening one record into the next instead, and counts
// heads in the text rather than comparing all of it.
TEST(PluginDump, Lines)
{
    struct Case {
        std::vector<std::string> fields;
        const char* lines; // between the head and the foot
    } cases[] = {
        {{}, ""},
        {{"88ff0001=88,6"}, " u32[] [SYS_TO]=88(ID_WIRELESS), 6, \n"},
        {{"88ff0002=107,1"}, " u32[] [SYS_FROM]=107, 1, \n"},
        {{"88ff0001=0"}, " u32[] [SYS_TO]=0(), \n"},
        {{"88000001=0"}, " u32[] [global(1)]=0, \n"},
        {{"08ff0007=16646148"}, " u32 [SYS_CMD]=CMD_GETALL\n"},
        {{"08ff0007=16646152"}, " u32 [SYS_CMD]=16646152 0xfe0008 8.0.254.0\n"},
        {{"08ff0003=16646148"}, " u32 [SYS_TYPE]=CMD_GETALL\n"},
        {{"08ff0003=2"}, " u32 [SYS_TYPE]=TYPE_REPLY\n"},
        {{"08ff0004=1"}, " u32 [SYS_STATUS]=STATUS_OK\n"},
        {{"08ff0008=0"}, " u32 [SYS_ERRNO]=ERROR_OK\n"},
        {{"08ff0006=0"}, " u32 [SYS_REQID]=0 0x0 0.0.0.0\n"},
        {{"08fd0007=1"}, " u32 [local(7)]=1 0x1 1.0.0.0\n"},
        {{"08120007=1"}, " u32 [ns(7)]=1 0x1 1.0.0.0\n"},
        {{"08ff000c=1"}, " u32 [sys(12)]=1 0x1 1.0.0.0\n"},
        {{"08000001=16777343"}, " u32 [global(1)]=16777343 0x100007f 127.0.0.1\n"},
        {{"08000001=4294967295"}, " u32 [global(1)]=-1 0xffffffff 255.255.255.255\n"},
        {{"00fe0007=1"}, " bool [STD_DYNAMIC]=true\n"},
        {{"10000001=ff"}, " u64 [global(1)]=255\n"},
        {{"18000001=000102030405060708090a0b0c0d0e0f"},
         " addr6 [global(1)]=00:01:02:03:04:05:06:07:08:09:0a:0b:0c:0d:0e:0f\n"},
        {{"20ff0009=6f6b"}, " string [SYS_ERRSTR]=ok\n"},
        {{"30000001=010203"}, " raw [global(1)]=#3\n"},
        {{"80000001=1,0"}, " bool[] [global(1)]=true, false, \n"},
        {{"a0000001=61,-"}, " string[] [global(1)]=a, , \n"},
        {{"b0000001=61,-"}, " raw[] [global(1)]=#1, #0, \n"},
        {{"28000001=4d320100fe0905"},
         " message [global(1)]...\n    --- nv::message --------\n     u32 [STD_ID]=5 0x5 5.0.0.0\n    "
         "------------------------\n"},
        {{"a8000001=4d32,4d32"},
         " message[] [global(1)]..\n    --- nv::message --------\n    "
         "------------------------\n    --- nv::message --------\n    ------------------------\n\n"},
        // A nested record that does not read shows what was read before.
        {{"28000001=4d320100fe090501"},
         " message [global(1)]...\n    --- nv::message --------\n     u32 [STD_ID]=5 0x5 5.0.0.0\n    "
         "------------------------\n"},
    };
    for (const Case& c : cases) {
        message m = pluginRecord(parseM2CaseFields(c.fields, 0));
        // Head and foot are printed even for a record without fields, whose whole dump is these
        // two lines.
        std::string expected = std::string("--- nv::message --------\n") + c.lines + "------------------------\n";
        // The first case has no fields, so its failure label must not touch fields[0].
        EXPECT_EQ(dumpOf(m), expected) << (c.fields.empty() ? "empty" : c.fields[0]);
    }
}

TEST(PluginDump, OrderPrefixAndNames)
{
    // The fields are set with kinds and arrays mixed, yet the dump goes by kind: bools, u32,
    // string, then the arrays. In the order of setting, the string[] field would come first.
    message m = pluginRecord(
        parseM2CaseFields({"a0000002=78", "20000001=61", "08000001=1", "00000001=1", "00000002=0", "88ff0001=88"}, 0));
    // The prefix stands before the head and the foot too, ahead of the one space that indents a
    // field line.
    EXPECT_EQ(dumpOf(m, "> "), "> --- nv::message --------\n"
                               ">  bool [global(1)]=true\n"
                               ">  bool [global(2)]=false\n"
                               ">  u32 [global(1)]=1 0x1 1.0.0.0\n"
                               ">  string [global(1)]=a\n"
                               ">  u32[] [SYS_TO]=88(ID_WIRELESS), \n"
                               ">  string[] [global(2)]=x, \n"
                               "> ------------------------\n");
    // The three kinds of result match three forms in the dumps above: a name gives
    // 88(ID_WIRELESS), an empty name gives 0(), and a null gives a bare 107.
    EXPECT_STREQ(pw::nv::handlerName(0), "");
    EXPECT_STREQ(pw::nv::handlerName(1), "ID_LOADER");
    EXPECT_STREQ(pw::nv::handlerName(55), "");
    EXPECT_STREQ(pw::nv::handlerName(65), "");
    EXPECT_STREQ(pw::nv::handlerName(106), "ID_SFETCH");
    EXPECT_EQ(pw::nv::handlerName(107), nullptr);
}

// Fault: the dump recursed without bound into nested records that a device
// sent. It stops at the nesting limit with one line.
TEST(PluginDump, NestingStopsAtTheLimit)
{
    pw::byte_vector flat;
    message innermost;
    innermost.flatten(flat);
    // Each turn wraps the bytes so far as the one field of a new record, so 150 turns over the
    // innermost give 151 records.
    for (int level = 0; level < 150; ++level) {
        message outer;
        outer.setMessage(pw::nv::TYPE_MESSAGE | 1, flat);
        outer.flatten(flat);
    }
    message top(flat);
    std::string text = dumpOf(top);
    size_t heads = 0;
    // The trailing dashes are part of the search text, so the line about too deep nesting is not
    // counted as a head.
    for (size_t at = text.find("--- nv::message --------"); at != std::string::npos;
         at = text.find("--- nv::message --------", at + 1))
        ++heads;
    EXPECT_EQ(heads, pw::nv::MAX_NESTING);
    // A level indents by four spaces and the top record by none. The heads therefore fill levels 0
    // to MAX_NESTING - 1, and the notice stands one level further in.
    EXPECT_NE(text.find(std::string(4 * pw::nv::MAX_NESTING, ' ') + "--- nv::message nested too deep\n"),
              std::string::npos);
}

} // namespace
