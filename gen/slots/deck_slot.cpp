// Invariants: a page's children join the type (and so the packer) only when
// the page is usable; the selector, when there is one, is a u32 slot of the
// type; the form's alternatives and chosenPage take pages by the same rule.
#include "gen/slots/deck_slot.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "foundation/shared_text.h"
#include "foundation/stream.h"
#include "gen/form/switch_group.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"
#include "views/slot_ref.h"

namespace {

const uint32_t MAX_DECK_NESTING = 16;
// Raised while a deck makes its children, so a deck created among them starts from the outer one's
// depth; at 16 its panes are refused.
uint32_t nesting = 0;

// What a deck without selector chooses by: nothing but its conditions.
const uint32_t NO_SELECTOR_VALUE = 0;

// A page taken by its condition over the form's record.
class ConditionCase : public ISwitchCase {
public:
    ConditionCase(SlotCondition* condition, void* record) : condition(condition), record(record) {}
    bool matches(uint32_t) override { return condition->holds(record); }

private:
    SlotCondition* condition; // the type's
    void* record;             // the form's object, which the group holds
};

// A page with neither values nor condition: its views never join another.
class NeverCase : public ISwitchCase {
public:
    bool matches(uint32_t) override { return false; }
};

string nameOf(const Slot* slot) { return slot->name ? string(slot->name) : string(); }

} // namespace

SDeck::~SDeck()
{
    releaseSharedText(selectorName);
    for (Page* p : pages) {
        // A child belongs to the type once realize has added it. Until then the deck deletes all
        // of them, afterwards only those of refused pages.
        if (!adopted || !p->usable)
            for (Slot* c : p->children)
                delete c;
        releaseSharedText(p->conditionName);
        delete p;
    }
}

bool SDeck::holdsOnlySetObjects() const
{
    // One refused page is enough for false: its children never went to the type, so the destructor
    // still has to delete them.
    if (!adopted || !pagesOfSet || !pages.goesWithItsSet())
        return false;
    for (const Page* p : pages)
        if (!p->usable || !p->values.goesWithItsSet() || !p->children.goesWithItsSet())
            return false;
    return true;
}

void SDeck::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the panes after it.
    const JSNode* panesFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "selon")) {
            replaceSharedText(selectorName, c);
        } else if (isKey(c, "oncommitted")) {
            onCommitted = nonZeroFlag(c);
        } else if (isKey(c, "panes")) {
            // Only the first one is noted here; the loop below finds the later ones itself, and
            // their pages are added to those already read.
            if (!panesFrom)
                panesFrom = c;
        } else {
            readSlotKey(c);
        }
    }
    for (const JSNode* c = panesFrom; c; c = keyFrom(c->next, "panes")) {
        if (nesting >= MAX_DECK_NESTING) {
            refuseDescriptor(string("slots nested too deep in <") + nameOf(this) + ">", "gen/slots", __LINE__);
            // Goes on to the next panes key, so each one beyond the limit gets its own refusal
            // line.
            continue;
        }
        ++nesting;
        pages.reserveInOpenSet(pages.size() + c->childCount());
        // Stays false once one panes key was read with no set open, whatever the later ones do.
        pagesOfSet = pagesOfSet && ObjectSet::isOpen();
        for (const JSNode* p = firstChild(c); p; p = p->next) {
            Page* page = new Page;
            // Page sets no defaults for its plain members, and both pointers must be null before
            // the keys are read: replaceSharedText replaces what conditionName holds, and takes
            // tests condition for null.
            page->conditionName = nullptr;
            page->condition = nullptr;
            page->usable = true;
            for (const JSNode* k = firstChild(p); k; k = k->next) {
                if (isKey(k, "on") && k->kind == JSNode::JS_STRING) {
                    replaceSharedText(page->conditionName, k);
                } else if (isKey(k, "vals")) {
                    page->values.reserveInOpenSet(page->values.size() + k->childCount());
                    // Entries that are not numbers are skipped, so a list without any number
                    // leaves values empty and the page goes by its condition.
                    for (const JSNode* v = firstChild(k); v; v = v->next)
                        if (v->kind == JSNode::JS_NUMBER)
                            page->values.add(static_cast<uint32_t>(v->asValue(0)));
                } else if (isKey(k, "c")) {
                    page->children.reserveInOpenSet(page->children.size() + k->childCount());
                    for (const JSNode* e = firstChild(k); e; e = e->next)
                        if (Slot* child = createSlot(e, nullptr))
                            page->children.add(child);
                }
            }
            // A pane with no known key is added too, so page indexes follow the order of the
            // panes; realize decides which pages can be used.
            pages.add(page);
        }
        --nesting;
    }
}

void SDeck::realize(SlotMaster* master)
{
    // A second run would add the same children to the type again.
    if (adopted)
        return;
    // Set before the early return below, because from here on the destructor judges each page by
    // its usable flag.
    adopted = true;
    if (selectorName) {
        selector = master->slot(selectorName);
        // A u32 value slot: a 4-byte member alone could be a text's pointer.
        if (!selector || selector->fieldKind() != SLOT_FIELD_U32) {
            // Nothing could choose a page: the deck and its pages go.
            refuseDescriptor(string("no number slot <") + selectorName + "> for deck <" + nameOf(this) + ">",
                             "gen/slots", __LINE__);
            selector = nullptr;
            // Marked before the type is told to refuse the deck: no child has joined the type yet,
            // so all of them remain the destructor's to delete.
            for (Page* p : pages)
                p->usable = false;
            if (CType* type = master->type())
                type->refuse(this);
            return;
        }
    }
    for (Page* p : pages) {
        if (p->conditionName) {
            p->condition = master->condition(p->conditionName);
            // A condition name that finds nothing refuses the page even if it has values that
            // could choose it.
            if (!p->condition) {
                refuseDescriptor(string("no cond <") + p->conditionName + "> for deck <" + nameOf(this) + ">",
                                 "gen/slots", __LINE__);
                p->usable = false;
            }
        } else if (!selector) {
            // Without a selector only a condition can choose a page, so values alone do not save
            // it. With a selector, a page that has neither stays usable: its children join the
            // type, but takes never picks it.
            refuseDescriptor(string("deck <") + nameOf(this) + "> has a page without cond and no selon", "gen/slots",
                             __LINE__);
            p->usable = false;
        }
        if (p->usable)
            for (Slot* c : p->children)
                master->addChild(this, c);
    }
}

bool SDeck::takes(Page* page, void* record, uint32_t value)
{
    if (!page->usable)
        return false;
    // Values decide alone when there is a selector: a page with values 1 and 2 is not taken at 3,
    // even if its condition holds. Without a selector they are ignored and the condition decides.
    if (!page->values.empty() && selector) {
        for (uint32_t v : page->values)
            if (v == value)
                return true;
        return false;
    }
    return page->condition && page->condition->holds(record);
}

int SDeck::chosenPage(void* record)
{
    uint32_t value = NO_SELECTOR_VALUE;
    // Copied as bytes from untyped memory; realize made sure that the selector is a u32 slot.
    // Without a record the value stays 0, which still matches a page that lists 0.
    if (selector && record)
        memcpy(&value, static_cast<unsigned char*>(record) + selector->offset, sizeof value);
    // Order matters where pages overlap: with values 1, 2 on page 0 and 2, 3 on page 1, a stored 2
    // gives page 0.
    for (uint32_t i = 0; i < pages.size(); ++i)
        if (takes(pages[i], record, value))
            return static_cast<int>(i);
    return -1;
}

// Finds the child's page by pointer and compares it with the chosen one. A child of no page is not
// hidden by this deck; when no page is chosen, the -1 differs from every index and all the pages'
// children are hidden.
bool SDeck::hidesChild(Slot* child, void* record)
{
    int page = -1;
    for (uint32_t i = 0; i < pages.size() && page < 0; ++i)
        for (Slot* c : pages[i]->children)
            if (c == child) {
                page = static_cast<int>(i);
                break;
            }
    if (page < 0)
        return false;
    return chosenPage(record) != page;
}

Slot* SDeck::lookupSlot(const char* slotName)
{
    if (!slotName)
        return nullptr;
    // Searches the direct children in page order, usable page or not, and answers the first of
    // that name; unnamed children are passed over.
    for (Page* p : pages)
        for (Slot* c : p->children)
            if (c->name && strcmp(c->name, slotName) == 0)
                return c;
    return nullptr;
}

IView* SDeck::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    Skin* entry = skin->lookup(nameOf(this));
    // Hiding the deck leaves out all its pages, since the children get their views only further
    // down.
    if (skinHides(entry))
        return nullptr;
    const string title = entry->nameOr(nameOf(this));
    // Points into the record itself, so the group is given the place of the value and not a copy.
    uint32_t* stored =
        selector ? reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) + selector->offset) : nullptr;
    // Static, so that the address given to the group stays good after this method returns.
    static const uint32_t noSelector = NO_SELECTOR_VALUE;
    SwitchGroup* group = nullptr;
    if (!selector) {
        // Here and below, a named deck becomes tabs under its title, an unnamed one a plain group.
        group = name ? pane->addTabGroup(title, nullptr, &noSelector) : pane->addGroup(nullptr, &noSelector);
    } else if (onCommitted) {
        member m = selector->getMbr();
        group = name ? pane->addTabSwitch(title, record, m) : pane->addSwitch(record, m);
        destroy(m);
    } else {
        // The selector's view must have been made earlier to be found here; otherwise live is null
        // and the group has just the stored value to go by.
        IView* live = views.at(selector->index);
        if (!live)
            logStream << "form: deck <" << nameOf(this) << "> switches on the stored value of <" << selectorName
                      << ">, which has no view before it" << endl;
        group = name ? pane->addTabGroup(title, live, stored) : pane->addGroup(live, stored);
    }
    // Used only when the pane made no group; a group chooses by the cases added below.
    const int chosen = chosenPage(record);
    for (uint32_t i = 0; i < pages.size(); ++i) {
        Page* p = pages[i];
        if (!p->usable)
            continue;
        if (group) {
            // The same order as in takes: values, then condition, then never. Change both
            // together, or the form shows one page while chosenPage and hidesChild go by another.
            if (!p->values.empty() && selector)
                group->addValueCase(p->values);
            else if (p->condition)
                group->addCase(Reference<ISwitchCase>(new ConditionCase(p->condition, record)).get());
            else
                group->addCase(Reference<ISwitchCase>(new NeverCase).get());
            pane->setDelegate(group);
        } else if (static_cast<int>(i) != chosen) {
            // A pane that keeps no groups shows the page the record chose.
            continue;
        }
        for (Slot* c : p->children) {
            // Child conditions are asked here, once, while the form is built: a hidden child gets
            // no view at all, a locked one a read-only view. A read-only form stays so for every
            // child.
            if (c->condition() && c->condition()->hides(record))
                continue;
            const bool childReadOnly = readOnly || (c->condition() && c->condition()->locks(record));
            c->addView(skin, pane, record, childReadOnly, views);
        }
        // Cleared after each page, so that what is added to the pane after the deck is not
        // delegated to its group.
        if (group)
            pane->setDelegate(nullptr);
    }
    // The group chooses its page when the form loads it: before, the live
    // selector holds no value yet, and choosing by it would hide a tab
    // group's page that the record then shows again unselected.
    return nullptr;
}
