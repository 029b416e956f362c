// What a form's graph reads from the object record on each load, and the
// colours of its curves and of its table column.
#include <stddef.h>
#include <stdint.h>

#include <gtest/gtest.h>

#include "gen/slots/graph_samples.h"
#include "kwt/graph/graph_model.h"
#include "views/device_clock.h"
#include "views/slot_ref.h"

namespace {

TEST(GraphColors, CurvesCycleThroughEightColoursAndTextsNeedTheHash)
{
    const Color byIndex[] = {
        Color(0, 0, 255),   Color(255, 0, 0),     Color(255, 0, 255), Color(0, 255, 0), Color(0, 255, 255),
        Color(255, 255, 0), Color(255, 255, 255), Color(0, 0, 0),     Color(0, 0, 255), Color(255, 0, 0),
    };
    for (uint32_t i = 0; i < sizeof byIndex / sizeof byIndex[0]; ++i)
        EXPECT_EQ(byIndex[i].value, curveColor(i).value) << "curve " << i;

    struct Case {
        const char* text;
        Color color;
    } texts[] = {
        {"#ff8000", Color(255, 128, 0)},
        {"#00FF7f", Color(0, 255, 127)},
        {"#0000ff", Color(0, 0, 255)},
        {"ff8000", Color()},
        {"", Color()},
        {"#", Color()},
        {"#12", Color(0, 0, 0x12)},
        {"#ffffffff", Color(255, 255, 255)},
        {"#ff00zz", Color(0, 0xff, 0)},
    };
    for (const Case& c : texts)
        EXPECT_EQ(c.color.value, colorFromText(c.text).value) << c.text;
    EXPECT_EQ(0u, colorFromText(nullptr).value);
}

TEST(GraphColors, CurvesReadNumbersOnlyAndSixtyFourBitsOnlyFromWideValues)
{
    struct Case {
        unsigned int kind;
        bool ll;
        bool reads, wide;
    } cases[] = {
        {SLOT_FIELD_U32, false, true, false},       {SLOT_FIELD_U32, true, true, false},
        {SLOT_FIELD_U64, true, true, true},         {SLOT_FIELD_U64, false, true, false},
        {SLOT_FIELD_TEXT, false, false, false},     {SLOT_FIELD_U32_LIST, false, false, false},
        {SLOT_FIELD_TEXT_LIST, true, false, false}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        bool wide = !c.wide;
        EXPECT_EQ(c.reads, curveReadsKind(c.kind, c.ll, wide)) << c.kind << " ll " << c.ll;
        if (c.reads) {
            EXPECT_EQ(c.wide, wide) << c.kind << " ll " << c.ll;
        }
    }
}

struct Clock : DeviceClock {
    uint64_t clock() override { return 0; }
    uint64_t date() override { return 0; }
    int32_t gmtOffset() override { return 0; }
    uint64_t now() override { return seconds; }
    uint64_t bootTime() override { return 0; }
    uint64_t seconds = 0;
};

struct ClockFixture : ::testing::Test {
    void SetUp() override { previous = setDeviceClock(&clock); }
    void TearDown() override { setDeviceClock(previous); }
    Clock clock;
    DeviceClock* previous = nullptr;
};

// An object record with a counter, a 64-bit counter and a time of its own.
struct Record {
    uint32_t packets;
    uint32_t stamp;
    uint64_t bytes;
};

CurvePlace place(size_t value, bool wide, size_t time = NO_RECORD_PLACE)
{
    return CurvePlace{static_cast<uint32_t>(value), wide, static_cast<uint32_t>(time)};
}

using SlidingSamples = ClockFixture;

TEST_F(SlidingSamples, OneSamplePerCurvePerLoadAtTheDeviceTimeOrTheTimeValue)
{
    struct Load {
        uint64_t now;
        Record record;
    } loads[] = {{1000, {7, 5000, 0x100000009ull}}, {1001, {8, 5002, 0x20000000Aull}}};
    struct Expect {
        unsigned int curve, index;
        uint64_t value;
    };

    // Without a time value the curves take the device's time.
    vector<CurvePlace> curves;
    curves.push_back(place(offsetof(Record, packets), false));
    curves.push_back(place(offsetof(Record, bytes), true));
    // The low half of the same 64-bit value, as a curve without "ll" reads.
    curves.push_back(place(offsetof(Record, bytes), false));
    Reference<IGraphModel> model = createSlidingGraphModel(3, string());
    for (const Load& l : loads) {
        clock.seconds = l.now;
        addSlidingSamples(model, curves, &l.record);
    }
    const Expect byClock[] = {{0, 1000, 7}, {0, 1001, 8}, {1, 1000, 0x100000009ull}, {1, 1001, 0x20000000Aull},
                              {2, 1000, 9}, {2, 1001, 10}};
    for (const Expect& e : byClock)
        EXPECT_EQ(e.value, model->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
    EXPECT_EQ(1000, model->getRange().left);
    EXPECT_EQ(2, model->getRange().width());

    // With a time value the device's time is not read.
    vector<CurvePlace> stamped;
    stamped.push_back(place(offsetof(Record, packets), false, offsetof(Record, stamp)));
    Reference<IGraphModel> own = createSlidingGraphModel(1, string());
    for (const Load& l : loads) {
        clock.seconds = l.now;
        addSlidingSamples(own, stamped, &l.record);
    }
    const Expect byStamp[] = {{0, 5000, 7}, {0, 5001, GRAPH_NO_VALUE}, {0, 5002, 8}};
    for (const Expect& e : byStamp)
        EXPECT_EQ(e.value, own->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
    EXPECT_EQ(5000, own->getRange().left);
}

// A big-array record: per curve a list of values and a list of times, and
// an offset added to every time.
struct ArrayRecord {
    vector<uint64_t> valuesA;
    vector<uint32_t> timesA;
    vector<uint64_t> valuesB;
    vector<uint32_t> timesB;
    uint32_t base;
};

TEST(BigArraySamples, EveryPairAtItsTimePlusTheOffsetUpToTheShorterList)
{
    ArrayRecord r;
    for (uint64_t v : {10, 20, 30})
        r.valuesA.push_back(v);
    for (uint32_t t : {100, 101})
        r.timesA.push_back(t);
    for (uint64_t v : {1ull << 40, 5ull})
        r.valuesB.push_back(v);
    for (uint32_t t : {100, 102, 103, 104})
        r.timesB.push_back(t);
    r.base = 50;
    vector<CurvePlace> curves;
    curves.push_back(place(offsetof(ArrayRecord, valuesA), true, offsetof(ArrayRecord, timesA)));
    curves.push_back(place(offsetof(ArrayRecord, valuesB), true, offsetof(ArrayRecord, timesB)));
    // A curve without times has nothing to add.
    curves.push_back(place(offsetof(ArrayRecord, valuesA), true));

    Reference<IGraphModel> model = createSlidingGraphModel(3, string());
    addBigArraySamples(model, curves, &r, offsetof(ArrayRecord, base));
    struct Expect {
        unsigned int curve, index;
        uint64_t value;
    } expected[] = {
        {0, 150, 10},
        {0, 151, 20},
        {0, 152, GRAPH_NO_VALUE},
        {1, 150, 1ull << 40},
        {1, 152, 5},
        {1, 153, GRAPH_NO_VALUE},
        {2, 150, GRAPH_NO_VALUE},
        {2, 151, GRAPH_NO_VALUE},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(e.value, model->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
    EXPECT_EQ(150, model->getRange().left);
    EXPECT_EQ(3, model->getRange().width());

    // Without an offset slot the times are taken as they are.
    Reference<IGraphModel> plain = createSlidingGraphModel(3, string());
    addBigArraySamples(plain, curves, &r, NO_RECORD_PLACE);
    EXPECT_EQ(20u, plain->getValue(0, 101));
    EXPECT_EQ(100, plain->getRange().left);
}

} // namespace
