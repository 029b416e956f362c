// Message field ids written in descriptor text: a type letter and a
// hexadecimal number.
#include <gtest/gtest.h>

#include "foundation/member_id.h"

namespace {

JSNode stringNode(const char* text)
{
    JSNode n;
    n.name = nullptr;
    n.next = nullptr;
    n.kind = JSNode::JS_STRING;
    n.value.text = text;
    return n;
}

} // namespace

TEST(DescriptorIds, LettersOfEveryTypedId)
{
    struct Case {
        const char* text;
        bool (*test)(const JSNode*);
    };
    // be32_id shares its letters with u32_id, so "u1f" and "U7" appear twice and the 16 rows cover
    // 14 letters.
    const Case cases[] = {
        {"b1", isId<nv::bool_id>},        {"B1", isId<nv::bool_array_id>},    {"u1f", isId<nv::u32_id>},
        {"u1f", isId<nv::be32_id>},       {"U7", isId<nv::u32_array_id>},     {"U7", isId<nv::be32_array_id>},
        {"q2", isId<nv::u64_id>},         {"Q2", isId<nv::u64_array_id>},     {"a3", isId<nv::addr6_id>},
        {"A3", isId<nv::addr6_array_id>}, {"s4", isId<nv::string_id>},        {"S4", isId<nv::string_array_id>},
        {"m5", isId<nv::message_id>},     {"M5", isId<nv::message_array_id>}, {"r6", isId<nv::raw_id>},
        {"R6", isId<nv::raw_array_id>},
    };
    const char* letters = "bBuUqQaAsSmMrR";
    for (const Case& c : cases) {
        JSNode n = stringNode(c.text);
        EXPECT_TRUE(c.test(&n)) << c.text;
        // Every other letter is refused.
        for (const char* l = letters; *l; ++l) {
            if (*l == c.text[0])
                continue;
            // The number is valid, so a refusal can come from the letter alone.
            char other[3] = {*l, '1', 0};
            JSNode o = stringNode(other);
            EXPECT_FALSE(c.test(&o)) << c.text << " against " << other;
        }
    }
    JSNode number;
    number.name = nullptr;
    number.next = nullptr;
    number.kind = JSNode::JS_NUMBER;
    // The value equals the code of the letter u, so a test that looked at the value without the
    // node's kind could take it for an id.
    number.value.number = 'u';
    EXPECT_FALSE(isId<nv::u32_id>(&number));
    EXPECT_FALSE(isId<nv::u32_id>(nullptr));
}

TEST(DescriptorIds, NumbersAfterTheLetter)
{
    struct Case {
        const char* text;
        uint32_t number;
    };
    // The letter is skipped without a check, as "xAbC" shows. Reading stops at the first character
    // that isn't a hexadecimal digit, so "u12g4" gives 0x12 and "uzz" gives 0. A "0x" or a blank
    // in front is accepted, a number too large for 32 bits becomes 0xFFFFFFFF, and a minus wraps
    // around: "u-2" is 0xFFFFFFFE.
    const Case cases[] = {
        {"u1f", 0x1f},
        {"Ufe0002", 0xfe0002},
        {"xAbC", 0xabc},
        {"u", 0},
        {"uzz", 0},
        {"u12g4", 0x12},
        {"u0x10", 0x10},
        {"u 7", 7},
        {"u123456789", 0xFFFFFFFF},
        {"uffffffff", 0xFFFFFFFF},
        {"u-1", 0xFFFFFFFF},
        {"u-2", 0xFFFFFFFE},
    };
    for (const Case& c : cases) {
        JSNode n = stringNode(c.text);
        EXPECT_EQ(c.number, parseId<nv::u32_id>(&n)) << c.text;
    }
    // There is no letter to skip here, and the result must still be 0.
    JSNode empty = stringNode("");
    EXPECT_EQ(0u, parseId<nv::u32_id>(&empty));
}
