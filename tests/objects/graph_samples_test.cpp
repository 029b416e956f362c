// What a form's graph reads from the object record on each load, and the
// colours of its curves and of its table column.
#include <stddef.h>
#include <stdint.h>

#include <gtest/gtest.h>

#include <new>

#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/graph_samples.h"
#include "gen/slots/graph_slot.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/descriptor_error.h"
#include "kwt/graph/sliding_graph_model.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#ifdef _WIN32
#include "kwt/graph/graph_window.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"
#endif
#include "views/device_clock.h"
#include "views/slot_ref.h"

namespace {

TEST(GraphColors, CurvesCycleThroughEightColoursAndTextsNeedTheHash)
{
    // Ten entries for eight colours: index 8 must come back to the blue of index 0 and index 9 to
    // the red of index 1, so the wrap is checked as well as the table.
    const Color byIndex[] = {
        Color(0, 0, 255),   Color(255, 0, 0),     Color(255, 0, 255), Color(0, 255, 0), Color(0, 255, 255),
        Color(255, 255, 0), Color(255, 255, 255), Color(0, 0, 0),     Color(0, 0, 255), Color(255, 0, 0),
    };
    for (uint32_t i = 0; i < sizeof byIndex / sizeof byIndex[0]; ++i)
        EXPECT_EQ(byIndex[i].value, curveColor(i).value) << "curve " << i;

    // The digits after the hash are read as one hexadecimal number, not pair by pair, and reading
    // ends at the first character that is no digit. So "#12" is 0x000012, blue 0x12 alone, and
    // "#ff00zz" is 0x00ff00, green without red.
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
    // A wide read needs both a 64-bit kind and "ll". A 64-bit kind without it is still read, but
    // as 32 bits, and "ll" on a 32-bit kind changes nothing. Texts and lists are refused with or
    // without it.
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
        // Starts as the opposite of the expected answer, so a call that leaves the flag unset
        // fails. For kinds that are not read the flag is not checked.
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

// setDeviceClock hands back the clock it replaces. TearDown must put that one back, since this
// clock is a member and dies with the fixture, and later users would be left with a destroyed
// object.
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

// Offsets come as size_t while a CurvePlace is filled with 32-bit numbers, hence the casts. With
// the time left out the curve carries NO_RECORD_PLACE: a sliding graph then uses the device's
// time, and a big-array graph adds nothing for it.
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
    Reference<ISlidingGraphModel> model = createSlidingGraphModel(3, string());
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
    Reference<ISlidingGraphModel> own = createSlidingGraphModel(1, string());
    for (const Load& l : loads) {
        // The clock still moves to 1000 and 1001, though no sample may land there: one that did
        // would leave 5000 and 5002 empty and shift the left edge checked below.
        clock.seconds = l.now;
        addSlidingSamples(own, stamped, &l.record);
    }
    const Expect byStamp[] = {{0, 5000, 7}, {0, 5001, GRAPH_NO_VALUE}, {0, 5002, 8}};
    for (const Expect& e : byStamp)
        EXPECT_EQ(e.value, own->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
    EXPECT_EQ(5000, own->getRange().left);

    // Curves of one graph at different times (a time value and the
    // device's clock): each sample lands at its own curve's time only.
    vector<CurvePlace> mixed;
    mixed.push_back(place(offsetof(Record, packets), false, offsetof(Record, stamp)));
    mixed.push_back(place(offsetof(Record, bytes), true));
    // The two stamped curves stand on either side of the clocked one. One load must fill index
    // 5000 with 7 and 9 for curves 0 and 2, and index 5003 with the wide value for curve 1,
    // leaving the other three cells without a value.
    mixed.push_back(place(offsetof(Record, bytes), false, offsetof(Record, stamp)));
    Reference<ISlidingGraphModel> both = createSlidingGraphModel(3, string());
    clock.seconds = 5003;
    addSlidingSamples(both, mixed, &loads[0].record);
    const Expect byEither[] = {{0, 5000, 7},
                               {1, 5000, GRAPH_NO_VALUE},
                               {2, 5000, 9},
                               {0, 5003, GRAPH_NO_VALUE},
                               {1, 5003, 0x100000009ull},
                               {2, 5003, GRAPH_NO_VALUE}};
    for (const Expect& e : byEither)
        EXPECT_EQ(e.value, both->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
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
    // Curve 0 has more values than times and curve 1 more times than values, so both ways of
    // running short are covered: 30 has no time and is dropped, and 103 and 104 have no value.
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
    // Time 100 plus base 50 gives index 150, and 102 gives 152. That index exists because of curve
    // 1, so curve 0 must show no value there.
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
    // The record's base is still 50. NO_RECORD_PLACE must keep it from being added, so the value
    // 20 stays at 101 and does not move to 151.
    addBigArraySamples(plain, curves, &r, NO_RECORD_PLACE);
    EXPECT_EQ(20u, plain->getValue(0, 101));
    EXPECT_EQ(100, plain->getRange().left);
}

// ---- the graph slots ------------------------------------------------------

// A type read from a list of slot nodes, realized.
struct GraphType {
    // Creates and adds the slots, passing over a node for which createSlot gives null. Realizing
    // is left to each test, because some first add list slots by hand or give the graph its model.
    explicit GraphType(const char* list) : d(list)
    {
        for (const JSNode* n = firstChild(d.root()); n; n = n->next)
            if (Slot* s = createSlot(n, nullptr))
                type.add(s);
    }
    Slot* slot(const char* name) { return type.slot(name); }
    Descriptor d;
    TestType type;
};

// Gives null for a null view or a cast without a result, so callers assert on what they get. No
// reference is taken here: the view has to stay alive while the model is used.
IGraphModel* modelOf(IView* view)
{
    return view ? static_cast<IGraphModel*>(view->cast(IGraphModel::TYPE_ID)) : nullptr;
}

using GraphSlot = ClockFixture;

// Each load of the form's record adds one sample per curve: at the curve's
// time value or the device's time, 64 bits only with "ll", and a "value"
// curve reads a field of its own that the type packs with the others.
TEST_F(GraphSlot, SlidingGraphAddsOneSamplePerCurvePerLoad)
{
    // The slot 'bytes' is drawn with and without "ll" to get both widths from one field. 'drops'
    // names no slot of the list: its value object brings a field of its own under id u4. The other
    // two graphs take their times from 'stamp'.
    GraphType g("[{type:'integer', name:'rx', id:'u1'}, {type:'bignumber', name:'bytes', id:'q2'},"
                "{type:'integer', name:'stamp', id:'u3'},"
                "{type:'graph', name:'traffic', curves:[{name:'rx'}, {name:'bytes', ll:1},"
                "{name:'bytes'}, {name:'drops', value:{type:'integer', id:'u4'}}]},"
                "{type:'graph', name:'stamped', curves:[{name:'rx', time:'stamp'}]},"
                "{type:'graph', name:'pair', curves:[{name:'rx', time:'stamp'}, {name:'bytes', ll:1, time:'stamp'}]}]");
    g.type.realize();
    ASSERT_TRUE(g.type.refused.empty());
    SGraph* graph = static_cast<SGraph*>(g.slot("traffic"));
    ASSERT_NE(nullptr, graph);
    ASSERT_TRUE(graph->usable());
    void* record = g.type.newRecord();
    Skin skin;
    Reference<IView> view(graph->createView(&skin, record, false));
    IGraphModel* model = modelOf(view.get());
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(4u, model->getSeriesCount());
    Reference<IView> stampedView(g.slot("stamped")->createView(&skin, record, false));
    IGraphModel* stamped = modelOf(stampedView.get());
    ASSERT_NE(nullptr, stamped);
    Reference<IView> pairView(g.slot("pair")->createView(&skin, record, false));
    IGraphModel* pair = modelOf(pairView.get());
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(nullptr, view->createEditor(view->createTitle())) << "a full-width row";

    struct Load {
        uint64_t now;
        uint32_t rx, stamp, drops;
        uint64_t bytes;
    } loads[] = {{1000, 7, 1010, 1, 0x100000009ull}, {1001, 8, 1011, 3, 0x20000000Aull}};
    for (const Load& l : loads) {
        nv::message m;
        m.set(nv::u32_id(1), l.rx);
        m.set(nv::u64_id(2), l.bytes);
        m.set(nv::u32_id(3), l.stamp);
        m.set(nv::u32_id(4), l.drops);
        // unpack puts the message's numbers in the record, and load samples the record as it
        // stands. The clock has to be set before the loads, or the curves without a time value
        // would land on the previous round's second.
        g.type.packer->unpack(m, record);
        clock.seconds = l.now;
        view->load();
        stampedView->load();
        pairView->load();
    }
    struct Expect {
        unsigned int curve, index;
        uint64_t value;
    } expected[] = {
        {0, 1000, 7}, {0, 1001, 8}, {1, 1000, 0x100000009ull}, {1, 1001, 0x20000000Aull}, {2, 1000, 9}, {2, 1001, 10},
        {3, 1000, 1}, {3, 1001, 3},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(e.value, model->getValue(e.curve, e.index)) << e.curve << "@" << e.index;
    // The time value, not the device's time.
    EXPECT_EQ(7u, stamped->getValue(0, 1010));
    EXPECT_EQ(8u, stamped->getValue(0, 1011));
    EXPECT_EQ(1010, stamped->getRange().left);
    // Two curves at one time: a row of both.
    EXPECT_EQ(7u, pair->getValue(0, 1010));
    EXPECT_EQ(8u, pair->getValue(0, 1011));
    EXPECT_EQ(0x100000009ull, pair->getValue(1, 1010));
    EXPECT_EQ(0x20000000Aull, pair->getValue(1, 1011));
    g.type.freeRecord(record);
}

// Names that find no number refuse the graph with a line; the type and
// the program go on, and the graph shows nothing.
TEST_F(GraphSlot, CurvesThatReadNoNumberRefuseTheGraph)
{
    const char* const slots = "{type:'integer', name:'rx', id:'u1'}, {type:'string', name:'label', id:'s2'},"
                              "{type:'bignumber', name:'bytes', id:'q3'}, ";
    // The second text is a piece the log line must contain: the name that was not found, or the
    // reason. The slot 'bytes' exists and holds a number, yet a bignumber cannot serve as a time,
    // while an integer can. With bigarray set, even integer slots are refused, since curve and
    // time must then be lists.
    struct Case {
        const char* graph;
        const char* logged;
    } cases[] = {
        {"{type:'graph', name:'g', curves:[{name:'missing'}]}", "missing"},
        {"{type:'graph', name:'g', curves:[{name:'rx', time:'nowhere'}]}", "nowhere"},
        {"{type:'graph', name:'g', curves:[{name:'rx'}], xoffset:'gone'}", "gone"},
        {"{type:'graph', name:'g', curves:[{name:'label'}]}", "no number"},
        {"{type:'graph', name:'g', curves:[{name:'rx', time:'bytes'}]}", "bytes"},
        {"{type:'graph', name:'g', curves:[{name:'rx', time:'rx'}], bigarray:1}", "lists"},
        {"{type:'graph', name:'g', curves:[{name:'own', value:{type:'string', id:'s9'}}]}", "no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        std::string list = std::string("[") + slots + c.graph + "]";
        GraphType g(list.c_str());
        // The count is not reset between cases, so it is compared with its own earlier value. It
        // is taken after the slots were created, which pins the one refusal on realize.
        unsigned int before = refusedDescriptorCount();
        LogCapture log;
        g.type.realize();
        EXPECT_EQ(before + 1, refusedDescriptorCount());
        std::string text = log.text();
        EXPECT_NE(std::string::npos, text.find(c.logged)) << text;
        EXPECT_NE(std::string::npos, text.find("graph <g>")) << text;
        SGraph* graph = static_cast<SGraph*>(g.slot("g"));
        ASSERT_NE(nullptr, graph);
        EXPECT_FALSE(graph->usable());
        void* record = g.type.newRecord();
        Skin skin;
        EXPECT_EQ(nullptr, graph->createView(&skin, record, false));
        EXPECT_EQ(nullptr, graph->createColumn());
        g.type.freeRecord(record);
    }
}

// A big-array graph adds every (time + x-offset, value) pair of each
// curve's lists on each load.
TEST_F(GraphSlot, BigArrayGraphAddsEveryPairAtItsTimePlusTheOffset)
{
    GraphType g("[{type:'integer', name:'base', id:'u1'},"
                "{type:'graph', name:'history', bigarray:1, xoffset:'base', curves:[{name:'in', time:'at'}]}]");
    // These are added after the graph was created, yet it finds them as 'in' and 'at': names are
    // looked up when the type is realized, so both slots must be in the type before that call.
    U64ListSlot* values = new U64ListSlot("in");
    U32ListSlot* times = new U32ListSlot("at");
    g.type.add(values);
    g.type.add(times);
    g.type.realize();
    SGraph* graph = static_cast<SGraph*>(g.slot("history"));
    ASSERT_TRUE(graph->usable());
    void* record = g.type.newRecord();
    nv::message m;
    m.set(nv::u32_id(1), 100u);
    g.type.packer->unpack(m, record);
    for (uint64_t v : {5ull, 1ull << 40, 7ull})
        values->at(record)->add(v);
    for (uint32_t t : {1u, 2u})
        times->at(record)->add(t);
    Skin skin;
    Reference<IView> view(graph->createView(&skin, record, false));
    IGraphModel* model = modelOf(view.get());
    ASSERT_NE(nullptr, model);
    view->load();
    EXPECT_EQ(5u, model->getValue(0, 101));
    EXPECT_EQ(1ull << 40, model->getValue(0, 102));
    EXPECT_EQ(GRAPH_NO_VALUE, model->getValue(0, 103)) << "the shorter list ends the pairs";
    g.type.freeRecord(record);
}

// An array graph draws the model slot's list as it is; only such a graph
// with a maximum has a table column.
TEST_F(GraphSlot, ArrayGraphReadsItsModelAndOnlyItWithAMaxHasABarColumn)
{
    // The first flag says whether the graph is handed a list slot to draw from, the second whether
    // it should offer a table column. A max of 0 counts as no maximum, and a graph with curves
    // gets no column even with a max of 100.
    struct Case {
        const char* graph;
        bool model;
        bool column;
    } cases[] = {
        {"{type:'graph', name:'g', max:100, colors:[{level:50, color:'#00ff00'}, {color:'#ff0000'}]}", true, true},
        {"{type:'graph', name:'g', max:0}", true, false},
        {"{type:'integer', name:'rx', id:'u1'}, {type:'graph', name:'g', max:100, curves:[{name:'rx'}]}", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        std::string list = std::string("[") + c.graph + "]";
        GraphType g(list.c_str());
        SGraph* graph = static_cast<SGraph*>(g.slot("g"));
        ASSERT_NE(nullptr, graph);
        // The slot has no name and is not added to the type here. Handing it to setModel before
        // realize is enough to give its list a place in the record, which at(record) relies on
        // below.
        U32ListSlot* samples = c.model ? new U32ListSlot(nullptr) : nullptr;
        if (samples)
            graph->setModel(samples);
        g.type.realize();
        ASSERT_TRUE(graph->usable());
        Reference<IColumnData> column(graph->createColumn());
        EXPECT_EQ(c.column, column.get() != nullptr);
        if (!c.model)
            continue;
        if (c.column) {
            // Levels and colours are filled side by side in the order of the descriptor: 50 with
            // green at index 0, then the red entry that names no level at index 1.
            ASSERT_EQ(2u, graph->levels.size());
            EXPECT_EQ(50u, graph->levels[0]);
            EXPECT_EQ(Color(0, 255, 0).value, graph->colours[0].value);
            EXPECT_EQ(0u, graph->levels[1]) << "a level defaults to 0";
        }
        void* record = g.type.newRecord();
        Skin skin;
        Reference<IView> view(graph->createView(&skin, record, false));
        IGraphModel* model = modelOf(view.get());
        ASSERT_NE(nullptr, model);
        view->load();
        // A load with the list still empty is valid and leaves an empty range. The samples are
        // added only afterwards, so the second load has to look at the record again.
        EXPECT_EQ(0, model->getRange().width());
        for (uint32_t v : {1u, 3u, 2u, 4u, 3u, 5u, 4u, 6u})
            samples->at(record)->add(v);
        view->load();
        EXPECT_GT(model->getRange().width(), 0) << "the model reads the record's list";
        g.type.freeRecord(record);
    }
}

// A box shows the views its graphs make, skips graphs that make none, and
// passes showing and hiding on to them.
TEST_F(GraphSlot, BoxHoldsTheGraphsThatMadeAViewAndHidesThemAll)
{
    // Two graphs that make views stand around two that make none: 'hidden' is nonpublic and
    // 'broken' names a slot that does not exist. The box has to go on past both to reach 'b'.
    GraphType g("[{type:'integer', name:'rx', id:'u1'},"
                "{type:'graphbox', name:'box', graphs:[{type:'graph', name:'a', curves:[{name:'rx'}]},"
                "{type:'graph', name:'hidden', nonpublic:1, curves:[{name:'rx'}]},"
                "{type:'graph', name:'broken', curves:[{name:'nothing'}]},"
                "{type:'graph', name:'b', curves:[{name:'rx'}, {name:'rx'}]}]}]");
    g.type.realize();
    Slot* box = g.slot("box");
    ASSERT_NE(nullptr, box);
    void* record = g.type.newRecord();
    Skin skin;
    // Entries are looked up by a slot's index. The graphs inside the box are slots of the type
    // with indices of their own, so the size is the type's slot count, not the length of the list.
    Views views(static_cast<uint32_t>(g.type.slots.size()));
    struct Pane : IObjectPane {
        void addView(const char*, IView*, const string&) override {}
        void addPersistent(void*) override {}
    } pane;
    IView* view = box->createView(&skin, &pane, record, false, views);
    ASSERT_NE(nullptr, view);
    IView* a = views.at(g.slot("a")->index);
    IView* b = views.at(g.slot("b")->index);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, views.at(g.slot("hidden")->index));
    EXPECT_EQ(nullptr, views.at(g.slot("broken")->index));
    // Hiding is counted. After two hides the first show leaves one outstanding and the box stays
    // hidden; the second brings back the box and both graphs.
    view->hide();
    view->hide();
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    view->show();
    EXPECT_FALSE(view->isVisible()) << "two hides need two shows";
    view->show();
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(view->isVisible());
#ifndef _WIN32
    // Cleared so that the entries checked come from createTitle alone. The box's entry is the last
    // one, after those of its graph windows, which is why graph b is searched for in the whole log
    // below.
    standInLog().clear();
    view->createTitle();
    ASSERT_FALSE(standInLog().empty());
    EXPECT_EQ("columnBox windows=0", std::string(standInLog().back().recipe.c_str()))
        << "the stand-ins make no windows";
    // Graph b's window: its two curves, blue then red.
    std::string expected =
        "graphWindow rx: " + std::to_string(curveColor(0).value) + " rx: " + std::to_string(curveColor(1).value);
    bool found = false;
    for (const MadeWith& made : standInLog())
        found = found || expected == made.recipe.c_str();
    EXPECT_TRUE(found) << expected;
#endif
    g.type.freeRecord(record);
}

#ifdef _WIN32
// In a form the box's window stacks the graph windows in one column, each
// with its curves' labels and colours, and a load repaints the samples.
TEST_F(GraphSlot, BoxWindowStacksGraphWindowsWithTheirCurves)
{
    GraphType g("[{type:'integer', name:'rx', id:'u1'}, {type:'integer', name:'tx', id:'u2'},"
                "{type:'graphbox', name:'box', graphs:[{type:'graph', name:'a', curves:[{name:'rx'}, {name:'tx'}]},"
                "{type:'graph', name:'b', curves:[{name:'tx'}]}]}]");
    g.type.realize();
    void* record = g.type.newRecord();
    Skin skin;
    Views views(static_cast<uint32_t>(g.type.slots.size()));
    struct Pane : IObjectPane {
        void addView(const char*, IView*, const string&) override {}
        void addPersistent(void*) override {}
    } pane;
    Reference<IView> box(g.slot("box")->createView(&skin, &pane, record, false, views));
    ASSERT_NE(nullptr, box.get());
    Reference<Board> board = showBoard();
    {
        IWindow* column = box->createTitle();
        ASSERT_NE(nullptr, column);
        // This is an overload that takes a board, a window and a rectangle, not the curve helper
        // defined above. The layout call after it comes before any child's bounds are read.
        place(board.get(), column, Rect(0, 0, 320, 360));
        column->layout();
        std::vector<GraphWindow*> graphs;
        // getChild(nullptr) gives the first child and getChild(c) the one after it, until null.
        // The downcast holds only while the box puts nothing but graph windows in its column.
        for (IWindow* c = column->getChild(nullptr); c; c = column->getChild(c))
            graphs.push_back(static_cast<GraphWindow*>(c));
        ASSERT_EQ(2u, graphs.size());
        ASSERT_EQ(2u, graphs[0]->getLegend()->entries.size());
        EXPECT_STREQ("rx: ", graphs[0]->getLegend()->entries[0].name.c_str());
        EXPECT_EQ(curveColor(1).value, graphs[0]->getLegend()->entries[1].colour.value);
        EXPECT_LT(graphs[0]->getBounds().bottom, graphs[1]->getBounds().bottom) << "stacked in one column";
        IView* a = views.at(g.slot("a")->index);
        // Twenty loads one second apart, 5000 to 5019, give the width of 20 checked below. rx
        // climbs from 10 to 67 while tx falls from 40 to 21, so the two curves cross in the
        // picture. Only the view of 'a' is loaded; 'b' gets no samples.
        for (uint32_t i = 0; i < 20; ++i) {
            nv::message m;
            m.set(nv::u32_id(1), 10 + i * 3);
            m.set(nv::u32_id(2), 40 - i);
            g.type.packer->unpack(m, record);
            clock.seconds = 5000 + i;
            a->load();
        }
        pumpPending();
        EXPECT_EQ(20, modelOf(a)->getRange().width());
        box->hide();
        EXPECT_FALSE(graphs[0]->isVisible());
        box->show();
        EXPECT_TRUE(graphs[0]->isVisible());
        pumpPending();
        takeScreenshot(board->getHandle(), "form-graphs.png");
    }
    // The order matters: the windows leave the board and pending messages run first, then the
    // box's view is released, and the record that view was created on is freed last.
    clearBoard(board.get());
    pumpPending();
    box = nullptr;
    g.type.freeRecord(record);
}
#endif

} // namespace
