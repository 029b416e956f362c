// The plug-in record: the shared "M2" cases, the table and list rules that
// fix the byte order, copy on write, whole-record operations, and the
// writer's and reader's bounds.
#include <gtest/gtest.h>

#include "plugins/common/plugin_memory.h"
#include "tests/plugins/plugin_test_support.h"
#include "tests/support/case_file.h"

using namespace plugin_test;
using pw::nv::message;

namespace {

const uint32_t U32 = pw::nv::TYPE_U32;

TEST(PluginRecordCases, ReadsAndWritesTheSharedCases)
{
    std::vector<CaseLine> cases = loadCaseFile(ZV_TEST_DATA_DIR "/plugin_m2_cases.txt");
    ASSERT_GE(cases.size(), 30u / caseStride());
    for (const CaseLine& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        std::string bytes = m2CaseBytes(c.args.at(0));
        message read;
        bool ok = readInto(read, bytes);
        if (c.op == "refuse") {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        message expected = pluginRecord(parseM2CaseFields(c.args, 1));
        EXPECT_TRUE(read.equals(expected)) << dumpOf(read) << dumpOf(expected);
        EXPECT_TRUE(expected.equals(read));
        if (c.op == "plugin_writes") {
            EXPECT_EQ(flatOf(expected), bytes);
        }
        // Whatever was read writes back to bytes that read the same.
        message again;
        ASSERT_TRUE(readInto(again, flatOf(read)));
        EXPECT_TRUE(again.equals(read));
    }
}

TEST(PluginRecord, BoolsMoveFromInlineToTableForGood)
{
    message m;
    m.setBool(0x00FE0007, true);
    EXPECT_EQ(m.body()->inlineBoolKey, 0x00FE0007u);
    EXPECT_EQ(m.body()->bools, nullptr);
    m.setBool(0x00FE0008, false);
    ASSERT_NE(m.body()->bools, nullptr);
    EXPECT_EQ(m.body()->inlineBoolKey, pw::nv::EMPTY_KEY);
    m.removeBool(0x00FE0007);
    EXPECT_EQ(m.body()->inlineBoolKey, pw::nv::EMPTY_KEY);
    EXPECT_FALSE(m.hasBool(0x00FE0007));
    EXPECT_TRUE(m.hasBool(0x00FE0008));
    EXPECT_FALSE(m.getBool(0x00FE0008, true));
    EXPECT_FALSE(m.boolRef(0x00FE0009)); // the shared false byte
}

TEST(PluginRecord, U32TableGrowsAtTheSixthAndThirteenthField)
{
    struct Step {
        uint32_t fields;
        uint32_t size;
    } steps[] = {{5, 11}, {6, 22}, {12, 22}, {13, 44}};
    for (const Step& s : steps) {
        message m;
        for (uint32_t k = 1; k <= s.fields; ++k)
            m.setU32(U32 | k, k);
        EXPECT_EQ(m.body()->u32s.size, s.size) << s.fields << " fields";
        EXPECT_EQ(m.body()->u32s.used, s.fields);
    }
    // The growth test runs before the lookup: re-setting one of five grows.
    message m;
    for (uint32_t k = 1; k <= 5; ++k)
        m.setU32(U32 | k, k);
    m.setU32(U32 | 3, 33);
    EXPECT_EQ(m.body()->u32s.size, 22u);
    EXPECT_EQ(m.getU32(U32 | 3, 0), 33u);
}

// Fault fixture: after every slot has held a removed key, a table without
// one empty slot must still take an insert (into the first deleted slot).
TEST(PluginRecord, FieldTableInsertAfterAFullTurnUsesTheDeletedSlot)
{
    pw::nv::fieldTable t;
    t.init();
    for (uint32_t k = 0; k < 11; ++k) {
        *t.findOrInsert(k) = k;
        ASSERT_TRUE(t.remove(k));
    }
    for (uint32_t i = 0; i < t.size; ++i)
        ASSERT_EQ(t.entries[i].key, pw::nv::DELETED_KEY);
    *t.findOrInsert(25) = 7; // starts at slot 3
    EXPECT_EQ(t.entries[3].key, 25u);
    EXPECT_EQ(*t.find(25), 7u);
    EXPECT_EQ(t.find(26), nullptr); // a full turn, absent
    EXPECT_EQ(t.used, 1u);
    t.destroy();
}

TEST(PluginRecord, CopyOnWriteAndHandedOutReferences)
{
    message a;
    a.setU32(U32 | 1, 1);
    message b(a);
    EXPECT_EQ(a.body(), b.body());
    b.setU32(U32 | 1, 2);
    EXPECT_NE(a.body(), b.body());
    EXPECT_EQ(a.getU32(U32 | 1, 0), 1u);

    // After a writable reference was handed out, copies are private at once,
    // so a later write through the reference reaches only its own record.
    uint32_t& ref = a.mutableU32(U32 | 1);
    message c(a);
    EXPECT_NE(a.body(), c.body());
    message d;
    d = a;
    EXPECT_NE(a.body(), d.body());
    ref = 99;
    EXPECT_EQ(c.getU32(U32 | 1, 0), 1u);
    EXPECT_EQ(d.getU32(U32 | 1, 0), 1u);
    EXPECT_EQ(a.getU32(U32 | 1, 0), 99u);

    // The empty body is shared and counted, never written.
    message e1, e2;
    EXPECT_EQ(e1.body(), pw::nv::sharedEmptyBody());
    int32_t before = pw::nv::sharedEmptyBody()->refs;
    {
        message e3;
        EXPECT_EQ(pw::nv::sharedEmptyBody()->refs, before + 1);
    }
    EXPECT_EQ(pw::nv::sharedEmptyBody()->refs, before);
    e1.setBool(1, true);
    EXPECT_FALSE(e2.hasBool(1));
}

TEST(PluginRecord, RemoveMaskedMergeEqualsContains)
{
    message m =
        pluginRecord({parseM2CaseField("00fe0007=1"), parseM2CaseField("08fe0001=5"), parseM2CaseField("08000002=6"),
                      parseM2CaseField("20fe0009=6162"), parseM2CaseField("88fe0003=1,2")});
    message std = m;
    std.removeMasked(0x00FE0000, 0x00FF0000); // every std field, of any kind
    EXPECT_EQ(std.fieldCount(), 1u);
    EXPECT_TRUE(std.hasU32(0x08000002));
    message none;
    none.removeMasked(0, 0); // the shared empty body stays as it is
    EXPECT_EQ(none.body(), pw::nv::sharedEmptyBody());

    message other = pluginRecord({parseM2CaseField("08000002=60"), parseM2CaseField("30000001=ff")});
    message merged = m;
    merged.merge(other);
    EXPECT_EQ(merged.fieldCount(), 6u);
    EXPECT_EQ(merged.getU32(0x08000002, 0), 60u);
    EXPECT_TRUE(merged.contains(other));
    EXPECT_FALSE(merged.equals(other));
    EXPECT_FALSE(m.contains(other));
    message empty;
    empty.merge(other); // an empty record takes the other's body
    EXPECT_EQ(empty.body(), other.body());

    message a = pluginRecord({parseM2CaseField("08000001=1"), parseM2CaseField("08000002=2")});
    message b = pluginRecord({parseM2CaseField("08000002=2"), parseM2CaseField("08000001=1")});
    message c = pluginRecord({parseM2CaseField("08000001=1")});
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(a.contains(c));
    EXPECT_FALSE(a.equals(c));
    EXPECT_FALSE(c.contains(a));
}

// Fault: the buffer form checked the capacity only after writing. Nothing
// may land past the capacity; the warning stays and the length is 0.
TEST(PluginRecord, FlattenNeverWritesPastTheCapacity)
{
    message m = pluginRecord({parseM2CaseField("20000001=61626364656667"), parseM2CaseField("08000002=300")});
    uint32_t bound = m.flattenSize();
    std::vector<unsigned char> buffer(bound + 8, 0xAA);
    uint32_t length = 1234;
    {
        LogCapture log;
        EXPECT_FALSE(m.flatten(buffer.data(), 10, length));
        EXPECT_EQ(log.text(), "WARNING: too small buffer for flatten\n");
    }
    EXPECT_EQ(length, 0u);
    for (size_t i = 10; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xAA) << "byte " << i;
    EXPECT_TRUE(m.flatten(buffer.data(), bound, length));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), length), flatOf(m));
}

// Fault: a value over 65535 bytes or an array over 65535 elements got a
// wrapped length that corrupted every later field. They are left out.
TEST(PluginRecord, OversizedValuesAreLeftOutAndLogged)
{
    message m;
    m.setString(pw::nv::TYPE_STRING | 1, pw::string(70000, 'x'));
    m.setU32Array(pw::nv::TYPE_U32_ARRAY | 2, pw::vector<uint32_t>(65536, 3));
    m.setU32(U32 | 3, 4);
    std::string flat;
    {
        LogCapture log;
        flat = flatOf(m);
        EXPECT_NE(log.text().find("WARNING: field too large for flatten 20000001"), std::string::npos);
        EXPECT_NE(log.text().find("WARNING: field too large for flatten 88000002"), std::string::npos);
    }
    message read;
    ASSERT_TRUE(readInto(read, flat));
    EXPECT_EQ(read.fieldCount(), 1u);
    EXPECT_EQ(read.getU32(U32 | 3, 0), 4u);
    // The largest that fit are written whole.
    message edge;
    edge.setU32Array(pw::nv::TYPE_U32_ARRAY | 2, pw::vector<uint32_t>(65535, 3));
    message back;
    ASSERT_TRUE(readInto(back, flatOf(edge)));
    EXPECT_EQ(back.u32ArraySize(pw::nv::TYPE_U32_ARRAY | 2), 65535u);
}

size_t largestBlock = 0;
void noteBlock(size_t size)
{
    if (size > largestBlock)
        largestBlock = size;
}

// Fault: readers reserved what a count claimed. A count is checked against
// the bytes left before anything is reserved.
TEST(PluginRecord, ReadersReserveWithinTheBytesLeft)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"u32 array", m2CaseBytes("4d3201000088ffff01000000")},
        {"string array", m2CaseBytes("4d32010000a0ffff0000")},
        {"older u32 array", m2CaseBytes("01000201000000ffff000001000000")},
    };
    for (const Case& c : cases) {
        largestBlock = 0;
        pw::setAllocationHook(noteBlock);
        message m;
        bool ok = readInto(m, c.bytes);
        pw::setAllocationHook(nullptr);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_LT(largestBlock, 1024u) << c.name;
        EXPECT_EQ(m.fieldCount(), 0u) << c.name; // no half-read array stays
    }
}

TEST(PluginRecord, DetachCopiesEveryFieldAndReversesTheLists)
{
    message m = pluginRecord({parseM2CaseField("20000001=61"), parseM2CaseField("20000002=62"),
                              parseM2CaseField("00000001=1"), parseM2CaseField("00000002=0")});
    message copy = m;
    copy.detach();
    EXPECT_TRUE(copy.equals(m));
    EXPECT_EQ(copy.body()->singles->key, m.body()->singles->next->key);
    EXPECT_EQ(copy.body()->refs, 1);
    EXPECT_EQ(copy.body()->handedOut, 0);
}

} // namespace
