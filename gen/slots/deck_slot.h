#pragma once
// The deck slot ("deck"): pages of child slots ("panes") of which the form
// shows one, chosen by the value of a u32 slot of the type ("selon": its
// live editor, or with "oncommitted" its stored value) or by a condition of
// the type ("on"). A page is taken by its values ("vals") when it has any,
// else by its condition, else never; the first page taken wins, and the
// packer sends only that page's children, so the form and the message
// always agree on the page.
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class SDeck : public Slot {
public:
    // Of the deck's set while one is open, with its lists and text.
    struct Page : BlockObject {
        vector<uint32_t> values;
        const char* conditionName; // shared text
        SlotCondition* condition;
        vector<Slot*> children;
        bool usable; // false: refused at realize, its children never join the type
    };

    SDeck() : selectorName(nullptr), selector(nullptr), onCommitted(false), adopted(false), pagesOfSet(true) {}
    ~SDeck() override;
    // Once its type adopted every page's children, and its pages, their
    // lists and texts are its set's.
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    bool isLayout() override { return true; }
    bool isSwitcher() override { return true; }
    bool hidesChild(Slot* child, void* record) override;
    Slot* lookupSlot(const char* name) override;

    // The page the record chooses; -1 when none.
    int chosenPage(void* record);

    const char* selectorName; // shared text
    Slot* selector;
    vector<Page*> pages; // owned
    bool onCommitted;

private:
    bool takes(Page* page, void* record, uint32_t value);
    bool adopted;
    bool pagesOfSet; // every page was made while a set was open
};
