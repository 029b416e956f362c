// The slot factory's keyword table and what it makes of slot nodes.
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen/slots/slot_factory.h"
#include "gen/slots/word_index.h"
#include "gen/type/descriptor_error.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/slot_grammar.h"

namespace {

TEST(SlotFactory, TableHoldsEveryKeywordOnceInByteOrder)
{
    uint32_t count = 0;
    const SlotKeyword* table = slotKeywords(&count);
    ASSERT_EQ(count, 112u);
    ASSERT_EQ(SLOT_GRAMMAR_COUNT, 112u);
    for (uint32_t i = 1; i < count; ++i)
        EXPECT_LT(std::strcmp(table[i - 1].keyword, table[i].keyword), 0) << table[i].keyword;
    for (const char* keyword : SLOT_GRAMMAR) {
        const SlotKeyword* row = findSlotKeyword(keyword);
        ASSERT_NE(row, nullptr) << keyword;
        EXPECT_STREQ(row->keyword, keyword);
    }
    // Near misses: case, prefixes and extensions of keywords, bytes past
    // seven bits, and keywords' lengths with their first, middle and last
    // bytes but another byte between ("sxrixg" beside "string"); none is a
    // keyword.
    for (const char* text :
         {"String", "", "zzz", "aa", "multinumberrang", "multinumberranges", "numberrangelis", "ip6add", "ip6addrx",
          "networkmap ", " cond", "co", "tuple\xff", "\xe9num", "sxrixg", "txpxe", "ipxddrandport"})
        EXPECT_EQ(findSlotKeyword(text), nullptr) << text;
}

// Words around the eight bytes a lookup takes as one number: a text equal
// to a word in those bytes but not after them, or ending sooner or later,
// is no word.
TEST(WordIndex, FindsEachWordAndNoTextThatDiffersInAnyByte)
{
    static const char* const words[] = {"c",         "id",         "abcdefg",    "abcdefgh",
                                        "abcdefghi", "abcdefghij", "abcdefghzz", "qrstuvwxyz"};
    const uint32_t count = sizeof words / sizeof words[0];
    const WordIndex index(count, [](uint32_t i) { return words[i]; });
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(index.find(words[i]), i) << words[i];
    for (const char* text : {"", "C", "cc", "i", "idd", "abcdef", "abcdefgx", "abcdefgh\x01", "abcdefghx", "abcdefghia",
                             "abcdefghijk", "abcdefghz", "abcdefghzzz", "xbcdefghij", "qrstuvwx", "qrstuvwxy"})
        EXPECT_EQ(index.find(text), WordIndex::NOT_FOUND) << text;
    EXPECT_EQ(index.find(nullptr), WordIndex::NOT_FOUND);
}

// Words around the sixteen bytes a lookup takes as two numbers, and longer
// ones, whose bytes after the sixteenth the index folds into one number:
// "...uoqlar" and "...useqyg" fold alike, so only their bytes tell them
// apart. Each word answers its own tag; a text that is no word leaves the
// tag alone.
TEST(WordIndex, WordsOfSixteenBytesAndLongerAreToldApartByEveryByte)
{
    static const char* const words[] = {"abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopuoqlar",
                                        "abcdefghijklmnox", "abcdefghijklmno",   "abcdefgh"};
    const uint32_t count = sizeof words / sizeof words[0];
    const WordIndex index(
        count, [](uint32_t i) { return words[i]; }, [](uint32_t i) { return uint64_t(i) * 0x1111 + 7; });
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t tag = 0;
        EXPECT_EQ(index.find(words[i], &tag), i) << words[i];
        EXPECT_EQ(tag, uint64_t(i) * 0x1111 + 7) << words[i];
    }
    for (const char* text : {"abcdefghijklmnoq", "abcdefghijklmnopr", "abcdefghijklmnopqq", "abcdefghijklmnopuseqyg",
                             "abcdefghijklmnopuoqla", "abcdefghijklmnopuoqlarx", "abcdefghijklmnoxy", "abcdefghijklmn",
                             "abcdefghi", "abcdefghijklmnopuoqlaR", "xbcdefghijklmnopq", ""}) {
        uint64_t tag = 99;
        EXPECT_EQ(index.find(text, &tag), WordIndex::NOT_FOUND) << text;
        EXPECT_EQ(tag, 99u) << text;
    }
}

// A full index: as many words as it takes, short ones and long ones, many
// sharing their first eight bytes; every word is found at its position, and
// a text one byte longer or shorter only where that is a word too.
TEST(WordIndex, AFullIndexFindsEveryWord)
{
    static std::vector<std::string> words;
    std::map<std::string, uint32_t> positions;
    for (uint32_t i = 0; words.size() < WordIndex::MAX_WORDS; ++i) {
        const std::string word = i % 3 == 0   ? "w" + std::to_string(i)
                                 : i % 3 == 1 ? "multiword" + std::to_string(i)
                                              : "m" + std::string(i % 11 + 1, 'x') + std::to_string(i);
        positions[word] = static_cast<uint32_t>(words.size());
        words.push_back(word);
    }
    const WordIndex index(WordIndex::MAX_WORDS, [](uint32_t i) { return words[i].c_str(); });
    auto expected = [&](const std::string& text) {
        auto at = positions.find(text);
        return at == positions.end() ? WordIndex::NOT_FOUND : at->second;
    };
    for (const std::string& word : words)
        for (const std::string& text : {word, word + "z", word + "0", word.substr(0, word.size() - 1)})
            EXPECT_EQ(index.find(text.c_str()), expected(text)) << text;
}

// Lists of every size, of words of any bytes and lengths, many sharing a
// start with an earlier word: the index answers as a map of the words does
// for the words and for texts cut, lengthened or changed in one byte. Each
// text lies in a block of exactly its bytes, so a read past its end shows
// in the sanitized tree.
TEST(WordIndex, AnswersAsAMapOfItsWordsForListsOfEverySize)
{
    static std::vector<std::string> words;
    std::mt19937 random(33);
    auto byte = [&] { return static_cast<char>(1 + random() % 255); };
    for (uint32_t round = 0; round < 80; ++round) {
        const uint32_t count = round < 5 ? round + 1 : round % 7 == 0 ? WordIndex::MAX_WORDS : 1 + random() % 255;
        words.clear();
        std::map<std::string, uint32_t> positions;
        while (words.size() < count) {
            std::string word;
            if (!words.empty() && random() % 3 == 0) {
                word = words[random() % words.size()];
                word.resize(random() % (word.size() + 1));
            }
            for (uint32_t n = random() % 24; n > 0; --n)
                word += byte();
            if (word.empty())
                word += byte();
            if (positions.emplace(word, static_cast<uint32_t>(words.size())).second)
                words.push_back(word);
        }
        const WordIndex index(
            count, [](uint32_t i) { return words[i].c_str(); }, [](uint32_t i) { return uint64_t(i) + 100; });
        for (uint32_t t = 0; t < 200; ++t) {
            std::string text = words[random() % count];
            switch (random() % 4) {
            case 0: break;
            case 1: text.resize(random() % (text.size() + 1)); break;
            case 2: text += byte(); break;
            case 3: text[random() % text.size()] = byte(); break;
            }
            const std::unique_ptr<char[]> exact(new char[text.size() + 1]);
            memcpy(exact.get(), text.c_str(), text.size() + 1);
            const auto at = positions.find(text);
            const uint32_t expected = at == positions.end() ? WordIndex::NOT_FOUND : at->second;
            uint64_t tag = 0;
            ASSERT_EQ(index.find(exact.get(), &tag), expected) << "round " << round << ", text of " << text.size();
            EXPECT_EQ(tag, expected == WordIndex::NOT_FOUND ? 0 : uint64_t(expected) + 100);
        }
    }
}

struct NodeCase {
    const char* node;
    const char* logged; // the whole log of the call
    bool refused;
};

TEST(SlotFactory, NodesThatMakeNoSlot)
{
    const NodeCase cases[] = {
        {R"({"name":"a"})", "", false},
        {R"({"type":3,"name":"a"})", "", false},
        {R"({"type":["string"]})", "", false},
        {R"({"type":"networkmap"})", "", false},
        {R"({"type":"cond","name":"c"})", "", false},
        {R"({"type":"String","name":"a"})", "unknown slot type String\nASSERT in gen/slots:", true},
        {R"({"type":"","name":"a"})", "unknown slot type \nASSERT in gen/slots:", true},
    };
    for (const NodeCase& c : cases) {
        Descriptor d(c.node);
        LogCapture log;
        unsigned int before = refusedDescriptorCount();
        EXPECT_EQ(createSlot(d.root(), nullptr), nullptr) << c.node;
        EXPECT_EQ(log.text().substr(0, std::strlen(c.logged)), c.logged) << c.node;
        if (!c.refused) {
            EXPECT_EQ(log.text(), "") << c.node;
        }
        EXPECT_EQ(refusedDescriptorCount() - before, c.refused ? 1u : 0u) << c.node;
    }
}

TEST(SlotFactory, ConditionGoesOutOnlyWhenAsked)
{
    Descriptor d(R"({"type":"cond","name":"c","hide":1,"c":[{"pred":{"type":"zorvel"}}]})");
    SlotCondition* condition = nullptr;
    EXPECT_EQ(createSlot(d.root(), &condition), nullptr);
    ASSERT_NE(condition, nullptr);
    EXPECT_STREQ(condition->getName(), "c");
    EXPECT_TRUE(condition->hide);
    EXPECT_EQ(condition->termCount(), 1u);
    delete condition;
}

// A keyword whose class is not built: skipped, one line per keyword per run.
TEST(SlotFactory, UnbuiltKeywordsAreReportedOncePerRun)
{
    uint32_t count = 0;
    const SlotKeyword* table = slotKeywords(&count);
    const char* unbuilt = nullptr;
    for (uint32_t i = 0; i < count && !unbuilt; ++i)
        if (table[i].kind == SLOT_CLASS && !table[i].make)
            unbuilt = table[i].keyword;
    if (!unbuilt)
        GTEST_SKIP() << "every class is built";
    std::string node = std::string(R"({"type":")") + unbuilt + R"(","name":"x"})";
    Descriptor d(node.c_str());
    startSlotRun();
    LogCapture log;
    EXPECT_EQ(createSlot(d.root(), nullptr), nullptr);
    EXPECT_EQ(createSlot(d.root(), nullptr), nullptr);
    std::string line = std::string("slot type ") + unbuilt + " is not built yet: its slots are skipped\n";
    EXPECT_EQ(log.text(), line);
    startSlotRun();
    EXPECT_EQ(createSlot(d.root(), nullptr), nullptr);
    EXPECT_EQ(log.text(), line + line);
}

} // namespace
