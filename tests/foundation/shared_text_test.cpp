// Shared texts: each copy reads back as given while others come and go, a
// block goes back to the heap with its last text, and a long text takes a
// block of its own.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/object_set.h"
#include "foundation/shared_text.h"

namespace {

std::string ofLength(size_t n, char seed)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + (seed + i) % 26);
    return s;
}

TEST(SharedText, CopiesReadBackWhileOthersAreReleased)
{
    // Lengths around the pointer size, the block's quarter and its room.
    const size_t lengths[] = {0, 1, 7, 8, 9, 63, 1000, 4070, 4100, 16384, 40000};
    const size_t before = sharedTextBlocks();
    std::vector<std::string> expected;
    std::vector<const char*> copies;
    for (int round = 0; round < 40; ++round)
        for (size_t n : lengths) {
            expected.push_back(ofLength(n, static_cast<char>(round)));
            copies.push_back(sharedTextCopy(expected.back().c_str()));
            ASSERT_NE(nullptr, copies.back());
        }
    // Every other text released, then the rest checked and released.
    for (size_t i = 0; i < copies.size(); i += 2)
        releaseSharedText(copies[i]);
    for (size_t i = 1; i < copies.size(); i += 2)
        EXPECT_EQ(expected[i], copies[i]) << i;
    for (size_t i = 1; i < copies.size(); i += 2)
        releaseSharedText(copies[i]);
    // At most the block being cut from stays.
    EXPECT_LE(sharedTextBlocks(), before + 1);
}

TEST(SharedText, LengthsAndNullsAsGiven)
{
    const char* part = sharedTextCopy("prefix-and-rest", 6);
    EXPECT_STREQ("prefix", part);
    EXPECT_EQ(nullptr, sharedTextCopy(nullptr));
    EXPECT_EQ(nullptr, sharedTextCopy(nullptr, 3));
    releaseSharedText(nullptr);
    releaseSharedText(part);
}

TEST(SharedText, ReplaceMayCopyFromTheTextItReplaces)
{
    const char* owned = sharedTextCopy("interface name");
    replaceSharedText(owned, owned + 10);
    EXPECT_STREQ("name", owned);
    replaceSharedText(owned, nullptr);
    EXPECT_EQ(nullptr, owned);
    replaceSharedText(owned, "again");
    EXPECT_STREQ("again", owned);
    releaseSharedText(owned);
}

// A set's files as lists of texts: repeated within a file and across files,
// distinct, empty, and long ones (past a block's quarter), some equal up to
// their last byte.
struct SetCase {
    const char* what;
    std::vector<std::vector<std::string>> files;
};

std::vector<SetCase> setCases()
{
    const std::string longA = ofLength(5000, 1);
    std::string longB = longA;
    longB.back() = '#';
    return {
        {"repeated names across files", {{"name", "title", "name"}, {"name", "title"}, {"title", "name", "on"}}},
        {"all distinct", {{"a", "b", "c"}, {"d", "e"}, {"f"}}},
        {"empty texts", {{"", "x", ""}, {""}, {"", ""}}},
        {"long texts and near twins", {{longA, longB, longA}, {longB, "short"}, {longA}}},
        {"prefixes of one another", {{"n", "na", "nam", "name"}, {"name", "nam"}, {"na", "n"}}},
        {"lengths around a word",
         {{ofLength(7, 2), ofLength(8, 2), ofLength(9, 2)}, {ofLength(8, 2), ofLength(16, 2)}}},
    };
}

struct LoadedSet {
    std::vector<std::string> expected;
    std::vector<const char*> copies;
};

LoadedSet load(const SetCase& set)
{
    LoadedSet loaded;
    for (const std::vector<std::string>& file : set.files)
        for (const std::string& text : file) {
            loaded.expected.push_back(text);
            loaded.copies.push_back(sharedTextCopy(text.c_str()));
        }
    return loaded;
}

void release(LoadedSet& loaded)
{
    for (const char* copy : loaded.copies)
        releaseSharedText(copy);
    loaded.copies.clear();
}

TEST(SharedText, EqualTextsOfASetShareOneCutAndEveryCopyOutlivesOthers)
{
    const size_t before = sharedTextBlocks();
    const std::vector<SetCase> cases = setCases();
    for (size_t c = 0; c < cases.size(); ++c) {
        const SetCase& set = cases[c];
        LoadedSet first = load(set);
        // One cut per distinct content, every copy reading back as given.
        std::map<std::string, const char*> cut;
        for (size_t i = 0; i < first.copies.size(); ++i) {
            ASSERT_NE(nullptr, first.copies[i]) << set.what;
            EXPECT_EQ(first.expected[i], first.copies[i]) << set.what << " text " << i;
            const auto kept = cut.emplace(first.expected[i], first.copies[i]).first;
            EXPECT_EQ(kept->second, first.copies[i]) << set.what << ": \"" << first.expected[i] << "\" cut twice";
        }
        EXPECT_EQ(cut.size(), sharedTextsDistinct()) << set.what;

        // A second load of the same set while the first lives shares its
        // texts; the first's release must leave them to the second (and a
        // set made of the next case's texts beside them).
        LoadedSet second = load(set);
        LoadedSet other = load(cases[(c + 1) % cases.size()]);
        release(first);
        for (const LoadedSet* alive : {&second, &other})
            for (size_t i = 0; i < alive->copies.size(); ++i)
                EXPECT_EQ(alive->expected[i], alive->copies[i])
                    << set.what << " text " << i << " after the first set went";
        // Copies after the release find the survivors, not a freed cut.
        for (size_t i = 0; i < second.copies.size(); ++i) {
            const char* again = sharedTextCopy(second.expected[i].c_str());
            EXPECT_EQ(second.copies[i], again) << set.what << " text " << i;
            releaseSharedText(again);
        }
        release(second);
        release(other);
        // Every count dropped: no entry left, no block kept for a text.
        EXPECT_EQ(0u, sharedTextsDistinct()) << set.what;
        EXPECT_LE(sharedTextBlocks(), before + 1) << set.what;
    }
}

// Enough distinct texts to grow the table several times, released in an
// order that leaves entries whose probes ran past freed ones.
TEST(SharedText, ManyDistinctTextsAreFoundAfterOthersLeave)
{
    std::vector<std::string> expected;
    std::vector<const char*> copies;
    for (int i = 0; i < 5000; ++i) {
        expected.push_back("slot " + std::to_string(i));
        copies.push_back(sharedTextCopy(expected.back().c_str()));
    }
    EXPECT_EQ(expected.size(), sharedTextsDistinct());
    for (size_t i = 0; i < copies.size(); i += 3)
        releaseSharedText(copies[i]);
    for (size_t i = 0; i < copies.size(); ++i) {
        if (i % 3 == 0)
            continue;
        const char* again = sharedTextCopy(expected[i].c_str());
        EXPECT_EQ(copies[i], again) << expected[i];
        releaseSharedText(again);
        releaseSharedText(copies[i]);
    }
    EXPECT_EQ(0u, sharedTextsDistinct());
}

} // namespace

namespace {

// A set's texts are its own, each copy a cut of its own, and go with the
// set's drop unreleased; a text of no set is never shared by a set, and
// stays found for its own owners through the set's life.
TEST(SharedText, ASetsTextsAreItsOwnAndGoWithItsDrop)
{
    const size_t distinctBefore = sharedTextsDistinct();
    const char* global = sharedTextCopy("shared by name");
    const char* globalOnly = sharedTextCopy("only outside");
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("slot name " + std::to_string(i % 700));
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        const char* inSet = sharedTextCopy("shared by name");
        EXPECT_NE(global, inSet) << "a set does not share a text of no set";
        const char* inSetAgain = sharedTextCopy("shared by name");
        EXPECT_NE(inSet, inSetAgain) << "nor its own: each copy lies beside its owner";
        EXPECT_STREQ("shared by name", inSetAgain);
        std::vector<const char*> setTexts;
        for (const std::string& n : names)
            setTexts.push_back(sharedTextCopy(n.c_str()));
        EXPECT_EQ(names.size() + 2, set.texts());
        EXPECT_EQ(distinctBefore + 2, sharedTextsDistinct()) << "a set's texts are no entries of the lookup";
        // Released ones go as ever, while the set lives.
        releaseSharedText(setTexts[1]);
        releaseSharedText(inSet);
        EXPECT_EQ(names.size(), set.texts());
        for (size_t i = 2; i < names.size(); ++i)
            EXPECT_EQ(names[i], setTexts[i]) << i;
        set.close();
        // Outside the set again: the global text is found as before.
        const char* again = sharedTextCopy("only outside");
        EXPECT_EQ(globalOnly, again);
        releaseSharedText(again);
        set.drop(); // every other copy of the set's texts unreleased
        EXPECT_EQ(0u, set.texts());
        EXPECT_EQ(distinctBefore + 2, sharedTextsDistinct()) << "only the texts of no set in the lookup";
    }
    // Equal texts made after the drop are new cuts that read back whole.
    const char* after = sharedTextCopy("slot name 5");
    EXPECT_STREQ("slot name 5", after);
    const char* globalAgain = sharedTextCopy("shared by name");
    EXPECT_EQ(global, globalAgain) << "a text of no set stays found through a set's life";
    EXPECT_STREQ("shared by name", global);
    EXPECT_STREQ("only outside", globalOnly);
    EXPECT_EQ(globalOnly, sharedTextCopy("only outside"));
    for (const char* t : {after, globalAgain, global, globalOnly, globalOnly})
        releaseSharedText(t);
    EXPECT_EQ(distinctBefore, sharedTextsDistinct());
}

// A set's texts of every length (a long one takes a block of its own) are
// released one by one while the set lives, or held past its end by
// release: a held text keeps its block, reads back whole, and its release
// after the end gives the block back as a text of no set's release would.
TEST(SharedText, ASetsTextHeldPastItsEndKeepsItsBlockUntilReleased)
{
    const struct {
        const char* what;
        size_t length;
        bool heldPastTheEnd;
    } cases[] = {
        {"empty, released in the set", 0, false},   {"short, released in the set", 9, false},
        {"long, released in the set", 5000, false}, {"empty, held past the end", 0, true},
        {"short, held past the end", 9, true},      {"long, held past the end", 5000, true},
    };
    for (const auto& c : cases) {
        const size_t blocksBefore = sharedTextBlocks();
        const size_t keptBefore = BlockCutter::keptBlocks();
        const std::string text = ofLength(c.length, 3);
        ObjectSet set;
        ASSERT_TRUE(set.open());
        std::vector<const char*> others;
        for (int i = 0; i < 200; ++i)
            others.push_back(sharedTextCopy(("other " + std::to_string(i)).c_str()));
        const char* held = sharedTextCopy(text.c_str());
        ASSERT_NE(nullptr, held) << c.what;
        set.close();
        for (const char* t : others)
            releaseSharedText(t);
        if (!c.heldPastTheEnd)
            releaseSharedText(held);
        EXPECT_EQ(c.heldPastTheEnd ? 1u : 0u, set.texts()) << c.what;
        EXPECT_EQ(c.heldPastTheEnd ? 1u : 0u, set.release()) << c.what << ": blocks staying for held texts";
        if (c.heldPastTheEnd) {
            EXPECT_EQ(keptBefore + 1, BlockCutter::keptBlocks()) << c.what;
            EXPECT_EQ(text, held) << c.what;
            const char* ofNoSet = sharedTextCopy(text.c_str());
            EXPECT_NE(held, ofNoSet) << c.what << ": a text of an ended set is in no lookup";
            releaseSharedText(ofNoSet);
            releaseSharedText(held);
        }
        EXPECT_EQ(keptBefore, BlockCutter::keptBlocks()) << c.what;
        EXPECT_LE(sharedTextBlocks(), blocksBefore + 1) << c.what;
    }
}

// A set's copies of the first bytes of a longer text hold those bytes and
// a zero after them, nothing of the rest, at every length: in the block
// being cut, past what is left of it, and long enough for a block of its own.
TEST(SharedText, ASetsCopiesOfPartsEndWhereTheyAreCut)
{
    const std::string whole = ofLength(6000, 5);
    const size_t lengths[] = {0, 1, 7, 8, 9, 63, 1000, 3000, 4095, 4096, 5000, 5999};
    ObjectSet set;
    ASSERT_TRUE(set.open());
    std::vector<const char*> parts;
    std::vector<size_t> cutAt;
    // Rounds of every length fill blocks, so some copies start new ones.
    for (int round = 0; round < 6; ++round)
        for (size_t length : lengths) {
            parts.push_back(sharedTextCopy(whole.c_str() + round, length));
            cutAt.push_back(length);
            ASSERT_NE(nullptr, parts.back()) << length;
        }
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t from = i / (sizeof lengths / sizeof lengths[0]);
        EXPECT_EQ(whole.substr(from, cutAt[i]), std::string(parts[i])) << "round " << from << " length " << cutAt[i];
    }
    EXPECT_EQ(parts.size(), set.texts());
    for (const char* p : parts)
        releaseSharedText(p);
    EXPECT_EQ(0u, set.texts());
    set.drop();
}

} // namespace
