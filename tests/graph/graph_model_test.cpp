// Graph models: the sliding window of pushed values and the history arrays
// in both layouts, checked against an independent walk of the packed records.
#include "kwt/graph/graph_model.h"
#include "kwt/graph/sliding_graph_model.h"
#include "views/device_clock.h"
#include "views/number_convertors.h"

#include "foundation/vector.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct FakeClock : DeviceClock {
    uint64_t clock() override { return clockValue; }
    uint64_t date() override { return dateValue; }
    int32_t gmtOffset() override { return 0; }
    uint64_t now() override { return nowValue; }
    uint64_t bootTime() override { return 0; }
    uint64_t clockValue = 0, dateValue = 0, nowValue = 0;
};

Reference<ISlidingGraphModel> sliding(unsigned int series)
{
    return createSlidingGraphModel(series, bigNumberConvertor(0, -1, 0));
}

TEST(SlidingGraphModel, FreshModelIsEmpty)
{
    Reference<IGraphModel> m = sliding(2);
    EXPECT_EQ(2u, m->getSeriesCount());
    EXPECT_EQ(0, m->getRange().width());
    EXPECT_EQ(0u, m->getMaximum());
}

// Each step sets one value (after an optional capacity); the range and
// values that follow are checked.
TEST(SlidingGraphModel, WindowMovesAndRestarts)
{
    struct Case {
        const char* what;
        unsigned int capacity;
        std::vector<unsigned int> indexes;
        int left, width;
    } cases[] = {
        {"first index is the first set", 0, {1000}, 1000, 1},
        {"a gap is filled", 0, {1000, 1004}, 1000, 5},
        {"300 kept despite a capacity of 100", 100, {1000, 1299, 1300}, 1001, 300},
        {"a larger capacity keeps more", 500, {1000, 1400}, 1000, 401},
        {"close ahead slides", 0, {1000, 1299, 1310}, 1011, 300},
        {"far ahead restarts", 0, {1000, 1010, 5000}, 5000, 1},
        {"backwards restarts", 0, {1000, 1010, 999}, 999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reference<IGraphModel> m = sliding(2);
        if (c.capacity)
            m->setCapacity(c.capacity);
        for (unsigned int i : c.indexes)
            m->setValue(1, i, i);
        Rect r = m->getRange();
        EXPECT_EQ(c.left, r.left);
        EXPECT_EQ(c.width, r.width());
        unsigned int last = c.indexes.back();
        EXPECT_EQ(last, m->getValue(1, last));
        EXPECT_EQ(GRAPH_NO_VALUE, m->getValue(0, last));
    }
}

TEST(SlidingGraphModel, GapsHaveNoValueAndDoNotCountForTheMaximum)
{
    Reference<IGraphModel> m = sliding(1);
    m->setValue(0, 10, 7);
    m->setValue(0, 14, 3);
    EXPECT_EQ(GRAPH_NO_VALUE, m->getValue(0, 12));
    EXPECT_EQ(7u, m->getMaximum());
    // Sliding on drops the old values, and with them the old maximum.
    m->setValue(0, 309, 1);
    m->setValue(0, 400, 2);
    EXPECT_EQ(101, m->getRange().left);
    EXPECT_EQ(2u, m->getMaximum());
    // A smaller capacity trims at once, to 300 at least.
    m->setCapacity(500);
    m->setValue(0, 550, 1);
    EXPECT_EQ(450, m->getRange().width());
    m->setCapacity(10);
    EXPECT_EQ(300, m->getRange().width());
    EXPECT_EQ(251, m->getRange().left);
    EXPECT_EQ(1u, m->getValue(0, 550));
}

// The window as a plain list that drops its front: the reference the ring
// of the model is compared with over random runs.
struct ReferenceWindow {
    explicit ReferenceWindow(unsigned int n) : series(n) {}
    uint32_t keep() const { return capacity > 300 ? capacity : 300; }
    uint32_t length() const { return static_cast<uint32_t>(series[0].size()); }
    void drop(uint32_t n)
    {
        first += n;
        for (std::vector<uint64_t>& s : series)
            s.erase(s.begin(), s.begin() + n);
    }
    void setCapacity(uint32_t n)
    {
        capacity = n;
        if (length() > keep())
            drop(length() - keep());
    }
    void set(unsigned int s, uint32_t index, uint64_t value)
    {
        if (length() == 0)
            first = index;
        uint64_t d = uint32_t(index - first);
        if (d >= keep()) {
            if (d + 1 - length() < keep() && length() <= d + 1) {
                drop(static_cast<uint32_t>(d + 1 - keep()));
                d = keep() - 1;
            } else {
                first = index;
                for (std::vector<uint64_t>& v : series)
                    v.clear();
                d = 0;
            }
        }
        for (std::vector<uint64_t>& v : series)
            if (v.size() <= d)
                v.resize(d + 1, GRAPH_NO_VALUE);
        series[s][d] = value;
    }
    uint64_t maximum() const
    {
        uint64_t m = 0;
        for (const std::vector<uint64_t>& v : series)
            for (uint64_t x : v)
                if (x != GRAPH_NO_VALUE && x > m)
                    m = x;
        return m;
    }
    std::vector<std::vector<uint64_t>> series;
    uint32_t first = 0;
    uint32_t capacity = 300;
};

// Random runs of adds (mostly the next index, some gaps, rewrites, jumps
// and steps back), of one series or of a whole row at once (through the
// interface or the inline add a form's load uses), capacity changes and
// maxima that slide out: the model shows the same range, values and maximum
// as the plain window. The last runs draw from a few values, so that the
// maximum is held by many indexes at once and they leave and are
// overwritten one by one. Every fourth run starts just below the largest
// index, so that the window wraps to index 0 once full.
TEST(SlidingGraphModel, RingMatchesAPlainWindow)
{
    std::mt19937 random(38);
    for (int run = 0; run < 30; ++run) {
        const bool fewValues = run >= 20;
        SCOPED_TRACE(run);
        // One to six series.
        const unsigned int count = 1 + run % 6;
        Reference<ISlidingGraphModel> m = sliding(count);
        ReferenceWindow expected(count);
        uint32_t index = run % 4 == 3 ? 0u - 1000 : 5000;
        for (int step = 0; step < 3000; ++step) {
            uint32_t pick = random() % 100;
            if (pick < 2) {
                uint32_t capacity = random() % 2 ? 50 + random() % 400 : 600 + random() % 300;
                m->setCapacity(capacity);
                expected.setCapacity(capacity);
            } else {
                if (pick < 70)
                    index += 1;
                else if (pick < 85)
                    index += random() % 40;
                else if (pick < 95)
                    index -= random() % 20;
                else if (pick < 98)
                    index += 200 + random() % 900;
                else
                    index -= 100 + random() % 300;
                // Large values now and then, so that the maximum slides
                // out; a row now and then without a value.
                auto value = [&] {
                    uint32_t kind = random() % 20;
                    if (fewValues)
                        return kind == 0 ? GRAPH_NO_VALUE : uint64_t(random() % 4);
                    return kind < 2 ? (uint64_t(random()) << 20) : kind == 2 ? GRAPH_NO_VALUE : random() % 1000;
                };
                if (random() % 2) {
                    unsigned int s = random() % count;
                    uint64_t v = value();
                    m->setValue(s, index, v);
                    expected.set(s, index, v);
                } else {
                    // A row, at times with a value more than there are
                    // series (left out) or one less (the last series
                    // keeps what it had).
                    uint64_t row[8];
                    unsigned int n = count - 1 + random() % 3;
                    for (unsigned int s = 0; s < n; ++s)
                        row[s] = value();
                    if (random() % 2)
                        m->setValues(index, row, n);
                    else
                        m->addRow(index, row, n);
                    for (unsigned int s = 0; s < count && s < n; ++s)
                        expected.set(s, index, row[s]);
                }
            }
            Rect r = m->getRange();
            ASSERT_EQ(int32_t(expected.first), r.left) << step;
            ASSERT_EQ(expected.length(), uint32_t(r.width())) << step;
            ASSERT_EQ(expected.maximum(), m->getMaximum()) << step;
            if (step % 97 != 0)
                continue;
            for (unsigned int s = 0; s < count; ++s)
                for (uint32_t k = 0; k < expected.length(); ++k)
                    ASSERT_EQ(expected.series[s][k], m->getValue(s, expected.first + k)) << step;
        }
    }
}

// A capacity that grows past the ring keeps every value at its index, also
// when the ring has wrapped.
TEST(SlidingGraphModel, GrowingTheCapacityKeepsWrappedValues)
{
    Reference<IGraphModel> m = sliding(2);
    for (uint32_t i = 0; i < 450; ++i) {
        m->setValue(0, 100 + i, i);
        m->setValue(1, 100 + i, 2 * i);
    }
    EXPECT_EQ(250, m->getRange().left);
    m->setCapacity(1000);
    EXPECT_EQ(250, m->getRange().left);
    EXPECT_EQ(300, m->getRange().width());
    for (uint32_t i = 150; i < 450; ++i) {
        ASSERT_EQ(i, m->getValue(0, 100 + i));
        ASSERT_EQ(2 * i, m->getValue(1, 100 + i));
    }
    for (uint32_t i = 450; i < 1200; ++i)
        m->setValue(0, 100 + i, i);
    EXPECT_EQ(1000, m->getRange().width());
    EXPECT_EQ(300, m->getRange().left);
    EXPECT_EQ(1199u, m->getMaximum());
    EXPECT_EQ(GRAPH_NO_VALUE, m->getValue(1, 1000));
    EXPECT_EQ(898u, m->getValue(1, 549));
}

// A capacity no viewer has is bounded by the ring's most values (2^22, so
// 2^21 indexes of two series): the window keeps working, and an index past
// that bound ahead restarts it instead of filling the gap.
TEST(SlidingGraphModel, AnyCapacityIsBoundedByTheRingsSize)
{
    Reference<IGraphModel> m = sliding(2);
    m->setCapacity(~0u);
    uint64_t row[2];
    for (uint32_t i = 0; i < 1000; ++i) {
        row[0] = i;
        row[1] = 3 * i;
        m->setValues(1000 + i, row, 2);
    }
    EXPECT_EQ(1000, m->getRange().left);
    EXPECT_EQ(1000, m->getRange().width());
    EXPECT_EQ(2997u, m->getMaximum());
    EXPECT_EQ(1500u, m->getValue(1, 1500));
    m->setValue(0, 1000 + (1u << 21), 5);
    EXPECT_EQ(1001, m->getRange().left);
    EXPECT_EQ(1 << 21, m->getRange().width());
    EXPECT_EQ(2997u, m->getMaximum());
    m->setValue(0, 1000 + (1u << 22), 6);
    EXPECT_EQ(int32_t(1000 + (1u << 22)), m->getRange().left);
    EXPECT_EQ(1, m->getRange().width());
    EXPECT_EQ(6u, m->getMaximum());
}

// A full window's rows go on sliding across the largest index to 0: the
// carry of the wrap into the add's key costs one add the long way, and
// neither that add nor the next grows the window.
TEST(SlidingGraphModel, FullWindowSlidesOnAcrossTheIndexWrap)
{
    Reference<ISlidingGraphModel> m = sliding(2);
    uint32_t index = 0u - 400;
    for (uint32_t i = 0; i < 800; ++i, ++index) {
        uint64_t row[2] = {i, 1000 - i};
        m->addRow(index, row, 2);
        ASSERT_EQ(int32_t(i < 300 ? i + 1 : 300), m->getRange().width()) << i;
        ASSERT_EQ(int32_t(index + 1), m->getRange().right) << i;
    }
    EXPECT_EQ(799u, m->getValue(0, index - 1));
    EXPECT_EQ(500u, m->getValue(0, index - 300));
    EXPECT_EQ(500u, m->getValue(1, index - 300));
    EXPECT_EQ(GRAPH_NO_VALUE, m->getValue(0, index - 301));
    EXPECT_EQ(799u, m->getMaximum());
}

TEST(SlidingGraphModel, LabelsAndTextsFollowTheDeviceClock)
{
    FakeClock clock;
    clock.dateValue = 86400 * 3 + 3600; // 01:00:00 on the device
    clock.clockValue = 120;
    clock.nowValue = 1000;
    DeviceClock* previous = setDeviceClock(&clock);
    Reference<IGraphModel> m = createSlidingGraphModel(1, string(" pkts"));
    EXPECT_EQ("01:02:05", std::string(m->getIndexLabel(1005).c_str()));
    EXPECT_EQ("42 pkts", std::string(m->format(42).c_str()));
    setDeviceClock(previous);
}

// --- history arrays ---

vector<uint32_t> words(std::initializer_list<uint32_t> list)
{
    vector<uint32_t> v;
    for (uint32_t w : list)
        v.push_back(w);
    return v;
}

TEST(ArrayGraphModel, MaximumIsAPowerOfTwoFrom32)
{
    struct Case {
        std::vector<uint32_t> values;
        unsigned int fixed;
        uint64_t maximum;
    } cases[] = {
        {{1000, 3}, 0, 1024},
        {{20, 0}, 0, 32},
        {{0, 0}, 0, 32},
        {{33, 1}, 0, 64},
        {{1024, 1}, 0, 1024},
        {{5, 1}, 77, 77},
        {{0xFFFFFFFFu, 1}, 0, 1ull << 32},
    };
    for (const Case& c : cases) {
        vector<uint32_t> plain;
        for (size_t i = 0; i < c.values.size(); i += 2) {
            plain.push_back(static_cast<uint32_t>(i));
            plain.push_back(c.values[i]);
            plain.push_back(c.values[i + 1]);
        }
        Reference<IGraphModel> m = createArrayGraphModel(&plain, 2, bigNumberConvertor(0, -1, 0), 0, c.fixed, false);
        EXPECT_EQ(c.maximum, m->getMaximum()) << c.values[0];
    }
}

TEST(ArrayGraphModel, PlainLayoutReadsRecordsAndSubtractsTheOffsetInTexts)
{
    // Time, two values; a trailing partial record is not a record.
    vector<uint32_t> a = words({100, 1, 2, 101, 3, 4, 102, 5});
    Reference<IGraphModel> m = createArrayGraphModel(&a, 2, bigNumberConvertor(0, -1, 0), 10, 0, false);
    EXPECT_EQ(2, m->getRange().width());
    EXPECT_EQ(14u, m->getValue(1, 1));
    EXPECT_EQ(10u, m->getValue(0, 2));
    EXPECT_EQ("4", std::string(m->format(m->getValue(1, 1)).c_str()));
    EXPECT_EQ(32u, m->getMaximum());
}

TEST(ArrayGraphModel, PackedLayoutJoinsContinuationWords)
{
    // Record 0 plain; record 1 continued (series 1 has the top bit); record 2
    // is cut short inside its continuation words and never read.
    vector<uint32_t> a = words({50, 7, 8, 51, 9, 0x80000003u, 0, 111, 222, 52, 0x80000001u, 1, 0});
    Reference<IGraphModel> m = createArrayGraphModel(&a, 2, bigNumberConvertor(0, -1, 0), 0, 0, true);
    EXPECT_EQ(2, m->getRange().width());
    EXPECT_EQ(9u, m->getValue(0, 1));
    EXPECT_EQ((3ull << 31) | 222, m->getValue(1, 1));
    EXPECT_EQ(0u, m->getValue(0, 2));
    EXPECT_EQ(1ull << 33, m->getMaximum());
}

TEST(ArrayGraphModel, LabelsUseTheRecordTimeOnTheDeviceClock)
{
    FakeClock clock;
    clock.dateValue = 1700000000; // Nov/14/2023 22:13:20
    clock.clockValue = 0;
    clock.nowValue = 500;
    DeviceClock* previous = setDeviceClock(&clock);
    vector<uint32_t> a = words({560, 1, 620, 0x80000000u, 0, 5});
    struct Case {
        bool packed;
        unsigned int index;
        const char* label;
    } cases[] = {
        {false, 0, "Nov/14/2023 22:14:20"},
        {true, 1, "Nov/14/2023 22:15:20"},
        // Beyond the last record: time word 0.
        {true, 7, "Nov/14/2023 22:05:00"},
    };
    for (const Case& c : cases) {
        Reference<IGraphModel> m = createArrayGraphModel(&a, 1, bigNumberConvertor(0, -1, 0), 0, 0, c.packed);
        EXPECT_EQ(c.label, std::string(m->getIndexLabel(c.index).c_str())) << c.packed << " " << c.index;
    }
    setDeviceClock(previous);
}

// The packed walk from the start, written independently of the model.
std::vector<std::vector<uint64_t>> walk(const std::vector<uint32_t>& w, unsigned int n)
{
    std::vector<std::vector<uint64_t>> out;
    size_t p = 1;
    while (p + n <= w.size()) {
        bool cont = false;
        for (unsigned int s = 0; s < n; ++s)
            cont = cont || (w[p + s] >> 31);
        if (cont && p + 2 * n + 1 > w.size())
            break;
        std::vector<uint64_t> rec;
        rec.push_back(w[p - 1]);
        for (unsigned int s = 0; s < n; ++s)
            rec.push_back(w[p + s] >> 31 ? (uint64_t(w[p + s] & 0x7FFFFFFF) << 31) | w[p + n + 1 + s] : w[p + s]);
        out.push_back(rec);
        p += cont ? 2 * n + 2 : n + 1;
    }
    return out;
}

// Random arrays changed between random calls: the cached walk answers as
// the walk from the start. Edits that keep the size are seen from the next
// getRange or getMaximum, which begin every snapshot, or when the record
// read is itself edited.
TEST(ArrayGraphModel, PackedCacheEqualsTheWalkFromTheStart)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        unsigned int n = 1 + random() % 3;
        std::vector<uint32_t> model;
        auto record = [&] {
            model.push_back(random());
            bool cont = random() % 3 == 0;
            for (unsigned int s = 0; s < n; ++s)
                model.push_back(cont && random() % 2 ? 0x80000000u | (random() & 0xFF) : random() % 5000);
            if (cont) {
                model[model.size() - n] |= 0x80000000u;
                for (unsigned int s = 0; s <= n; ++s)
                    model.push_back(random());
            }
        };
        for (int i = random() % 20; i > 0; --i)
            record();
        vector<uint32_t> a;
        auto publish = [&] {
            a.clear();
            for (uint32_t w : model)
                a.push_back(w);
        };
        publish();
        Reference<IGraphModel> m = createArrayGraphModel(&a, n, nullptr, 3, 0, true);
        for (int step = 0; step < 40; ++step) {
            switch (random() % 6) {
            case 0:
                record();
                publish();
                break;
            case 1:
                model.resize(model.size() - (model.empty() ? 0 : random() % model.size()));
                publish();
                break;
            case 2:
                if (!model.empty()) {
                    size_t at = random() % model.size();
                    bool layout = random() % 2;
                    model[at] ^= layout ? 0x80000000u : 1u;
                    a[at] = model[at];
                    if (layout)
                        m->getRange();
                }
                break;
            default: break;
            }
            std::vector<std::vector<uint64_t>> expected = walk(model, n);
            unsigned int i = random() % (expected.size() + 2);
            unsigned int s = random() % n;
            if (random() % 4 == 0) {
                ASSERT_EQ(int(expected.size()), m->getRange().width());
            }
            uint64_t want = i < expected.size() ? 3 + expected[i][1 + s] : 3;
            ASSERT_EQ(want, m->getValue(s, i)) << "round " << round << " step " << step;
            // A whole pass, as a paint makes it.
            if (random() % 5 == 0) {
                for (unsigned int k = 0; k < expected.size(); ++k) {
                    for (unsigned int t = 0; t < n; ++t)
                        ASSERT_EQ(3 + expected[k][1 + t], m->getValue(t, k));
                }
            }
        }
    }
}

} // namespace
