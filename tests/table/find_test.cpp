// Find as you type over the rows: where a search starts from its history,
// which columns it reads, and what a miss or a shrunken table leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/table/lower_cased.h"
#include "kwt/table/table_find.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

const uint32_t NOT_FOUND = TableFind::NONE;

// A column of texts by record key; the comment column reads the record's
// comment.
class TextColumnData : public KeyColumnData {
public:
    explicit TextColumnData(std::vector<std::string> texts) : texts(std::move(texts)) {}
    string getText(IObject* row) override
    {
        uint32_t key = asRecord(row)->key;
        return key < texts.size() ? string(texts[key].c_str()) : string();
    }
    std::vector<std::string> texts;
};

class CommentColumnData : public KeyColumnData {
public:
    string getText(IObject* row) override { return string(asRecord(row)->comment.c_str()); }
};

struct FindFixture {
    FindFixture()
    {
        model.setSystemColumnData(nullptr, nullptr, comment.get());
        model.setSource(source.get());
        model.addColumn(names.get(), "Name", 80, "", true, nullptr, false);
        model.addColumn(details.get(), "Description", 80, "", false, nullptr, false);
        for (uint32_t i = 0; i < 6; ++i)
            source->add(i, FakeRecord(i));
        source->record(2)->comment = "Uplink to the core";
        model.reload();
        model.attach();
    }
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<TextColumnData> names{new TextColumnData({"alpha", "Abacus", "beta", "abc-ABC", "gamma", "alphabet"})};
    Reference<TextColumnData> details{new TextColumnData({"", "", "", "", "secret", ""})};
    Reference<CommentColumnData> comment{new CommentColumnData()};
    CountingHost host;
    TableModel model{false, &host};
    TableFind find{model};
};

std::vector<std::pair<std::string, uint32_t>> history(const TableFind& f)
{
    std::vector<std::pair<std::string, uint32_t>> out;
    for (const TableFind::Match& m : f.history())
        out.emplace_back(m.text.c_str(), m.row);
    return out;
}

TEST(TableFind, TypingContinuesFromTheHistoryAndDeletingReturnsToIt)
{
    FindFixture f;
    struct Step {
        const char* text;
        bool next;
        uint32_t row;
    } const steps[] = {
        {"a", false, 0},   {"aB", false, 1}, // any case; from the row where "a" was found
        {"abc", false, 3},                   // from the row where "ab" was found
        {"ab", false, 1},                    // deleting back: the "ab" entry again
        {"ab", true, 3},                     // Ctrl+G: after the last found row
        {"ab", true, 5},   {"ab", true, 1},  // wraps
    };
    for (const Step& s : steps) {
        EXPECT_EQ(f.find.find(s.text, s.next, 0), s.row) << s.text;
        EXPECT_EQ(f.model.focusedRow, s.row) << s.text;
    }
    EXPECT_EQ(history(f.find), (std::vector<std::pair<std::string, uint32_t>>{
                                   {"a", 0}, {"ab", 1}, {"ab", 1}, {"ab", 3}, {"ab", 5}, {"ab", 1}}));
}

TEST(TableFind, AStartWithoutHistoryIsTheFocusedRowOrTheTopVisibleRow)
{
    FindFixture f;
    EXPECT_EQ(f.find.find("a", false, 4), 4u); // "gamma", searched from the top visible row
    f.find.clear();
    f.model.focusedRow = 1;
    EXPECT_EQ(f.find.find("alpha", true, 4), 5u);
}

TEST(TableFind, HiddenColumnsAreSkippedExceptTheCommentOrInDetailMode)
{
    FindFixture f;
    EXPECT_EQ(f.find.find("uplink", false, 0), 2u);
    EXPECT_EQ(f.find.find("secret", false, 0), NOT_FOUND);
    f.model.setDetailMode(true);
    EXPECT_EQ(f.find.find("secret", true, 0), 4u);
}

TEST(TableFind, AMissLeavesFocusAndHistory)
{
    FindFixture f;
    f.find.find("ab", false, 0);
    auto before = history(f.find);
    EXPECT_EQ(f.find.find("abz", false, 0), NOT_FOUND);
    EXPECT_EQ(f.model.focusedRow, 1u);
    EXPECT_EQ(history(f.find), before);
    EXPECT_EQ(f.find.text(), "abz");
}

TEST(TableFind, AnEmptyTextOrATableWithoutRowsEmptiesTheHistory)
{
    FindFixture f;
    f.find.find("a", false, 0);
    f.find.clear();
    EXPECT_TRUE(f.find.history().empty());
    EXPECT_EQ(f.find.text(), "");
    f.find.find("a", false, 0);
    for (uint32_t id = 0; id < 6; ++id)
        f.source->remove(id);
    EXPECT_EQ(f.find.find("a", true, 0), NOT_FOUND);
    EXPECT_TRUE(f.find.history().empty());
}

TEST(TableFind, RememberedRowsPastTheEndOfAShrunkenTableWrap)
{
    FindFixture f;
    ASSERT_EQ(f.find.find("alph", false, 0), 0u);
    ASSERT_EQ(f.find.find("alph", true, 0), 5u);
    // Three rows remain ("alpha", "Abacus", "alphabet"); the history holds row 5.
    for (uint32_t id : {4u, 3u, 2u})
        f.source->remove(id);
    EXPECT_EQ(f.find.find("alph", true, 0), 0u);

    FindFixture g;
    ASSERT_EQ(g.find.find("alphabet", false, 0), 5u);
    for (uint32_t id : {4u, 3u, 2u})
        g.source->remove(id);
    EXPECT_EQ(g.find.find("alphabetx", false, 0), NOT_FOUND);
    EXPECT_EQ(g.find.find("alphabet", false, 0), 2u);
}

TEST(ContainsLowered, MatchesAnyCaseOfTheTextAnywhere)
{
    struct Case {
        const char* text;
        const char* needle;
        bool contains;
    } const cases[] = {
        {"Uplink CORE", "core", true}, // at the very end
        {"Uplink", "uplink", true},
        {"aab", "ab", true},  // after a false start
        {"Up", "upl", false}, // the needle is longer
        {"abc", "", true},
        {"", "a", false},
        {"ABC", "ABC", false}, // the needle is taken as lower case
    };
    for (const Case& c : cases)
        EXPECT_EQ(containsLowered(c.text, c.needle), c.contains) << c.text << " / " << c.needle;
}

} // namespace
