#pragma once
// "graph" and "graphbox": values of the object drawn as curves in its form.
// A sliding graph adds one sample per curve each time the form loads the
// record; an array graph draws the history array a model slot keeps. The
// slots the curves read are other slots of the same type, found by name
// when the graph realizes; a name that finds no number refuses the graph
// (logged), never the program. A curve given by a "value" node gets a place
// of its own in the record: its slot joins the type as the graph's child,
// so its field is read with the object like any other.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

struct GraphCurve {
    const char* name;     // shared text; also the curve's label
    Slot* value;          // the type's slot, or the curve's own
    bool ownValue;        // made from "value"; owned until the type adopts it
    bool adopted;         // the type holds the own value slot now
    const char* timeName; // shared text, or null
    Slot* time;
    bool ll;
    bool wide; // the value is read as 64 bits
};

class SGraph : public Slot {
public:
    SGraph();
    ~SGraph() override;
    // Once its type adopted its own slots: its texts are shared texts and
    // its lists cuts of its set; the curves read slots of the type.
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    void release() override;
    IConvertor* createConvertor() override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    IColumnData* createColumn() override;

    // False once realize refused the graph: it then makes no view.
    bool usable() const { return !refused; }
    uint32_t curveCount() const { return curves.size(); }
    const GraphCurve& curve(uint32_t i) const { return curves[i]; }
    Slot* modelSlot() const { return model; }
    // The slot whose u32 list the graph draws (code builders); the graph
    // owns it until it realizes.
    void setModel(Slot* slot);

    bool bigArray;
    bool compact;
    uint32_t modelOffset;
    uint32_t max;
    const char* xOffsetName; // shared text
    Slot* xOffset;
    vector<uint32_t> levels;
    vector<Color> colours;

private:
    bool refuse(SlotMaster* master, const string& line, int sourceLine);
    bool resolveCurve(SlotMaster* master, GraphCurve& c);

    vector<GraphCurve> curves;
    Slot* model;
    bool modelAdopted;
    bool refused;
};

class SGraphBox : public Slot {
public:
    SGraphBox() {}
    ~SGraphBox() override;
    // Once its type adopted the graphs, whose list is its set's cut.
    bool holdsOnlySetObjects() const override { return adopted && graphs.goesWithItsSet(); }
    void setup(const JSNode* node);
    bool add(Slot* graph) override;
    void realize(SlotMaster* master) override;
    IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;

private:
    vector<Slot*> graphs; // owned until realize hands them to the type
    bool adopted = false;
};

Slot* makeGraphSlot(const JSNode* node);
Slot* makeGraphBoxSlot(const JSNode* node);
