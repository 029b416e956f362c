// Invariants: a curve reads only a slot whose kind says what its place
// holds (a u32 or u64 for a sliding graph, a vector of u64 values and a
// vector of u32 times for a big-array graph, a vector of u32 for the model
// of an array graph); anything else refuses the graph when it realizes. The
// places are taken when a view is made, once every slot has its offset.
#include "gen/slots/graph_slot.h"

#include <stdlib.h>

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/graph_samples.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "kwt/graph/sliding_graph_model.h"
#include "views/composite_convertors.h"
#include "views/slot_ref.h"

namespace {

enum GraphKind { SLIDING_GRAPH, BIG_ARRAY_GRAPH, ARRAY_GRAPH };

// A graph in a form: the model its window draws and what each load of the
// record adds to it. A sliding or big-array graph's model is also kept as
// what it is, so that a load adds its row through the inline add.
class GraphSlotView : public IView {
public:
    GraphSlotView(GraphKind kind, IGraphModel* model, ISlidingGraphModel* sliding, const vector<CurvePlace>& places,
                  uint32_t xOffset, void* record, const vector<string>& labels)
        : kind(kind), curveCount(places.size()), sliding(sliding), record(record), model(model), places(places),
          xOffset(xOffset), labels(labels)
    {
        for (uint32_t i = 0; i < curveCount && i < NEAR; ++i)
            near[i] = places[i];
    }
    IWindow* createTitle() override
    {
        if (!window) {
            vector<Color> colours;
            for (uint32_t i = 0; i < labels.size(); ++i)
                colours.add(curveColor(i));
            window = slotGraphWindow(model.get(), labels, colours);
            held = slotWindowBase(window);
        }
        return window;
    }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override
    {
        if (kind == SLIDING_GRAPH)
            addSlidingSamples(sliding, curveCount <= NEAR ? near : places.data(), curveCount, record);
        else if (kind == BIG_ARRAY_GRAPH)
            addBigArraySamples(model.get(), places, record, xOffset);
        // An array graph's model reads the record's array itself.
        slotRepaint(window);
    }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    void show() override
    {
        if (++shown == 1)
            slotShowWindow(window, true);
    }
    void hide() override
    {
        if (--shown == 0)
            slotShowWindow(window, false);
    }
    bool isVisible() override { return shown > 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}
    // The model, for whoever draws or inspects the samples.
    void* cast(unsigned int id) override
    {
        return id == IGraphModel::TYPE_ID ? static_cast<IGraphModel*>(model.get()) : IView::cast(id);
    }

private:
    // What a load reads, side by side (the places of a graph of one or two
    // curves too): a status tick loads the graphs of many forms.
    static const uint32_t NEAR = 2;
    GraphKind kind;
    uint32_t curveCount;
    ISlidingGraphModel* sliding; // model, when it slides; null for an array graph
    void* record;                // the form's record, which outlives its views
    IWindow* window = nullptr;
    CurvePlace near[NEAR];
    Reference<IGraphModel> model;
    vector<CurvePlace> places;
    uint32_t xOffset;
    vector<string> labels;
    Reference<IBase> held; // the window
    int shown = 1;
};

// The views of a box's graphs in one column; showing and hiding reach each.
class GraphBoxView : public IView {
public:
    explicit GraphBoxView(const vector<IView*>& inner)
    {
        for (IView* v : inner)
            views.add(Reference<IView>(v));
    }
    IWindow* createTitle() override
    {
        if (!window) {
            vector<IWindow*> windows;
            for (Reference<IView>& v : views)
                if (IWindow* w = v->createTitle())
                    windows.add(w);
            window = slotColumnBox(windows);
            held = slotWindowBase(window);
        }
        return window;
    }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    void show() override
    {
        ++shown;
        for (Reference<IView>& v : views)
            v->show();
    }
    void hide() override
    {
        --shown;
        for (Reference<IView>& v : views)
            v->hide();
    }
    bool isVisible() override { return shown > 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

private:
    vector<Reference<IView>> views;
    IWindow* window = nullptr;
    Reference<IBase> held; // the window
    int shown = 1;
};

string nameOf(const char* text) { return string(text ? text : ""); }

} // namespace

SGraph::SGraph()
    : bigArray(false), compact(false), modelOffset(0), max(0), xOffsetName(nullptr), xOffset(nullptr), model(nullptr),
      modelAdopted(false), refused(false)
{
}

SGraph::~SGraph()
{
    for (GraphCurve& c : curves) {
        releaseSharedText(c.name);
        releaseSharedText(c.timeName);
        if (c.ownValue && !c.adopted)
            delete c.value;
    }
    releaseSharedText(xOffsetName);
    if (!modelAdopted)
        delete model;
}

void SGraph::setup(const JSNode* node)
{
    // One walk for its keys and the level's; the model and curves, which
    // make slots, from the first of them on after it.
    const JSNode* slotsFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "bigarray"))
            bigArray = nonZeroFlag(c);
        else if (isKey(c, "compact"))
            compact = nonZeroFlag(c);
        else if (isKey(c, "offset"))
            modelOffset = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0);
        else if (isKey(c, "xoffset"))
            replaceSharedText(xOffsetName, c);
        else if (isKey(c, "model") || isKey(c, "curves")) {
            if (!slotsFrom)
                slotsFrom = c;
        } else if (isKey(c, "colors")) {
            levels.reserveInOpenSet(levels.size() + c->childCount());
            colours.reserveInOpenSet(colours.size() + c->childCount());
            for (const JSNode* level = firstChild(c); level; level = level->next) {
                const JSNode* colour = level->child("color");
                const JSNode* at = level->child("level");
                levels.add(at ? numberKey(at, 0) : 0);
                colours.add(colorFromText(colour && colour->kind == JSNode::JS_STRING ? colour->value.text : nullptr));
            }
        } else {
            readSlotKey(c);
        }
    }
    for (const JSNode* c = slotsFrom; c; c = c->next) {
        if (isKey(c, "model") && c->kind == JSNode::JS_OBJECT) {
            delete model;
            model = createSlot(c, nullptr);
        } else if (isKey(c, "curves")) {
            curves.reserveInOpenSet(curves.size() + c->childCount());
            for (const JSNode* e = firstChild(c); e; e = e->next) {
                GraphCurve curve = {nullptr, nullptr, false, false, nullptr, nullptr, false, false};
                for (const JSNode* k = firstChild(e); k; k = k->next) {
                    if (isKey(k, "name"))
                        replaceSharedText(curve.name, k);
                    else if (isKey(k, "time"))
                        replaceSharedText(curve.timeName, k);
                    else if (isKey(k, "ll"))
                        curve.ll = nonZeroFlag(k);
                    else if (isKey(k, "value") && k->kind == JSNode::JS_OBJECT && !curve.value) {
                        curve.value = createSlot(k, nullptr);
                        curve.ownValue = curve.value != nullptr;
                    }
                }
                curves.add(curve);
            }
        }
    }
}

bool SGraph::holdsOnlySetObjects() const
{
    if (refused || (model && !modelAdopted) || !curves.goesWithItsSet() || !levels.goesWithItsSet() ||
        !colours.goesWithItsSet())
        return false;
    for (const GraphCurve& c : curves)
        if (c.ownValue && !c.adopted)
            return false;
    return true;
}

void SGraph::setModel(Slot* slot)
{
    if (modelAdopted)
        return;
    delete model;
    model = slot;
}

bool SGraph::refuse(SlotMaster* master, const string& line, int sourceLine)
{
    refuseDescriptor(line + " in graph <" + nameOf(name) + ">", "gen/slots", sourceLine);
    refused = true;
    if (CType* type = master->type())
        type->refuse(this);
    return false;
}

bool SGraph::resolveCurve(SlotMaster* master, GraphCurve& c)
{
    if (!c.value)
        c.value = c.name ? master->slot(c.name) : nullptr;
    if (!c.value)
        return refuse(master, "no slot for the curve <" + nameOf(c.name) + ">", __LINE__);
    if (c.timeName) {
        c.time = master->slot(c.timeName);
        if (!c.time)
            return refuse(master, "no slot for the time <" + nameOf(c.timeName) + ">", __LINE__);
    }
    if (bigArray) {
        // Pairs of a 64-bit value and a time: two lists.
        if (c.value->fieldKind() != SLOT_FIELD_U64_LIST || !c.time || c.time->fieldKind() != SLOT_FIELD_U32_LIST)
            return refuse(master, "the curve <" + nameOf(c.name) + "> needs lists of values and times", __LINE__);
        c.wide = true;
        return true;
    }
    if (!curveReadsKind(c.value->fieldKind(), c.ll, c.wide))
        return refuse(master, "the curve <" + nameOf(c.name) + "> holds no number", __LINE__);
    if (c.time && c.time->fieldKind() != SLOT_FIELD_U32)
        return refuse(master, "the time <" + nameOf(c.timeName) + "> is no 32-bit number", __LINE__);
    return true;
}

void SGraph::realize(SlotMaster* master)
{
    for (GraphCurve& c : curves)
        if (!resolveCurve(master, c))
            return;
    if (xOffsetName) {
        xOffset = master->slot(xOffsetName);
        if (!xOffset || xOffset->fieldKind() != SLOT_FIELD_U32) {
            refuse(master, "no 32-bit slot for the x-offset <" + nameOf(xOffsetName) + ">", __LINE__);
            return;
        }
    }
    if (model && model->fieldKind() != SLOT_FIELD_U32_LIST) {
        refuse(master, string("the model is no list of 32-bit samples"), __LINE__);
        return;
    }
    // Own slots join the type: they get their place and their field there.
    for (GraphCurve& c : curves)
        if (c.ownValue && !c.adopted) {
            c.adopted = true;
            master->addChild(this, c.value);
        }
    if (model && !modelAdopted) {
        modelAdopted = true;
        master->addChild(this, model);
    }
}

void SGraph::release()
{
    // Own slots that the type adopted are released with the type.
    for (GraphCurve& c : curves)
        if (c.ownValue && !c.adopted && c.value)
            c.value->release();
    Slot::release();
}

IConvertor* SGraph::createConvertor()
{
    if (curves.empty() || !curves[0].value)
        return model ? model->convertor() : nullptr;
    Slot* first = curves[0].value;
    if (bigArray)
        if (Slot* element = first->lookupSlot(""))
            first = element;
    IConvertor* conv = first->convertor();
    if (!conv)
        return nullptr;
    if (first->postfix() && first->postfix()[0])
        return postfixConvertor(conv, string(" ") + first->postfix());
    return conv;
}

IView* SGraph::createView(Skin* skin, void* record, bool)
{
    // A graph without curves or a model has nothing to draw.
    if (refused || (curves.empty() && !model))
        return nullptr;
    Skin* entry = skin->lookup(nameOf(name));
    if (skinHides(entry))
        return nullptr;
    vector<string> labels;
    for (GraphCurve& c : curves)
        labels.add(nameOf(c.name) + ": ");
    Reference<IConvertor> conv(convertor());
    unsigned int series = model && curves.empty() ? 1 : curves.size();
    vector<CurvePlace> places;
    if (model) {
        void* array = static_cast<unsigned char*>(record) + model->offset;
        Reference<IGraphModel> m(createArrayGraphModel(array, series, conv.get(), modelOffset, max, compact));
        return new GraphSlotView(ARRAY_GRAPH, m.get(), nullptr, places, NO_RECORD_PLACE, record, labels);
    }
    for (GraphCurve& c : curves) {
        CurvePlace p = {c.value->offset, c.wide, c.time ? c.time->offset : NO_RECORD_PLACE};
        places.add(p);
    }
    Reference<ISlidingGraphModel> m(createSlidingGraphModel(series, conv.get()));
    return new GraphSlotView(bigArray ? BIG_ARRAY_GRAPH : SLIDING_GRAPH, m.get(), m.get(), places,
                             xOffset ? xOffset->offset : NO_RECORD_PLACE, record, labels);
}

IColumnData* SGraph::createColumn()
{
    if (refused || !model || max == 0)
        return nullptr;
    member m = model->getMbr();
    IColumnData* column = slotColBar(m, modelOffset, max, levels, colours);
    destroy(m);
    return column;
}

SGraphBox::~SGraphBox()
{
    if (!adopted)
        for (Slot* g : graphs)
            delete g;
}

void SGraphBox::setup(const JSNode* node)
{
    // One walk for the level's keys, noting the first "graphs"; the graphs
    // after it.
    const JSNode* list = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (!isKey(c, "graphs"))
            readSlotKey(c);
        else if (!list)
            list = c;
    }
    if (list)
        graphs.reserveInOpenSet(graphs.size() + list->childCount());
    for (const JSNode* e = firstChild(list); e; e = e->next)
        if (Slot* g = e->kind == JSNode::JS_OBJECT ? createSlot(e, nullptr) : nullptr)
            graphs.add(g);
}

bool SGraphBox::add(Slot* graph)
{
    if (adopted || !graph)
        return false;
    graphs.add(graph);
    return true;
}

void SGraphBox::realize(SlotMaster* master)
{
    if (adopted)
        return;
    adopted = true;
    for (Slot* g : graphs)
        master->addChild(this, g);
}

IView* SGraphBox::createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    Skin* entry = skin->lookup(nameOf(name));
    if (skinHides(entry))
        return nullptr;
    // A graph that makes no view (refused, hidden) takes no place in the box.
    vector<IView*> inner;
    for (Slot* g : graphs)
        if (IView* v = g->createView(skin, pane, record, readOnly, views))
            inner.add(v);
    IView* view = new GraphBoxView(inner);
    views.add(this, view);
    return view;
}

Slot* makeGraphSlot(const JSNode* node)
{
    SGraph* s = new SGraph();
    s->setup(node);
    return s;
}

Slot* makeGraphBoxSlot(const JSNode* node)
{
    SGraphBox* s = new SGraphBox();
    s->setup(node);
    return s;
}
