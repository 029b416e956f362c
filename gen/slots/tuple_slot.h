#pragma once
// The tuple slot ("tuple"): a fixed sequence of element slots ("c") shown as
// one value, joined by a separator ("sep", "/" when absent). It has no
// value of its own: its elements become children of the type at realize
// (each packs its own field unless the tuple's owner packs them) and its
// convertor reaches them at their places in the record.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class STuple : public ATextSlot {
public:
    STuple();
    ~STuple() override;
    void setup(const JSNode* node);
    // Appends an element, which the tuple owns until realize.
    STuple& add(Slot& element);
    bool add(Slot* element) override;

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool packsChild(Slot* child, bool readOnly, bool optional) override;
    string toString(void* record) override;
    // The default text view, over the elements' places.
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;

    // Once its type adopted the elements: texts and list of its set.
    bool holdsOnlySetObjects() const override { return adopted && elements.goesWithItsSet() && valuesGoWithSet(); }

    vector<Slot*> elements;
    const char* sep; // shared texts (foundation/shared_text.h)
    const char* prefix;
    bool separate;
    bool compact;
    bool left;

private:
    void* valueIn(void* record);
    bool adopted;
};
