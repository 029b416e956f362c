/*
 * Builds, reads, resolves and tests conditions on the values in an object record. A condition is
 * made in code through scond and the on calls, or from a descriptor node through read; either way
 * its terms may hold only slot names, and resolve has to turn these into slots and link the chain
 * before such terms can pass. passes judges one term, test ANDs the terms of one condition, and
 * the remaining queries follow the next links from the condition they are called on. A condition
 * owns its texts and predicates, but neither the slots nor the next condition.
 */
#include "gen/type/slot_condition.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/string.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"

namespace {

string textOr(const char* text) { return string(text ? text : ""); }

// The closing ">" of textA has to be part of b: "no slot <", "a", "> found for cond <" and "b"
// give "no slot <a> found for cond <b>".
string between(const char* a, const char* textA, const char* b, const char* textB)
{
    string line(a);
    line += textOr(textA);
    line += b;
    line += textOr(textB);
    line += ">";
    return line;
}

} // namespace

SlotCondition::SlotCondition(const char* conditionName)
    : index(0), hide(false), makero(false), hidedynamicly(false), name(sharedTextCopy(conditionName)),
      orOnName(nullptr), next(nullptr)
{
}

SlotCondition::~SlotCondition()
{
    // A Term has no destructor, so its texts and predicate are let go here; slot and owner are
    // only pointers to slots held elsewhere.
    for (uint32_t i = 0; i < terms.size(); ++i) {
        releaseSharedText(terms[i].slotName);
        releaseSharedText(terms[i].ownerName);
        delete terms[i].predicate;
    }
    releaseSharedText(name);
    releaseSharedText(orOnName);
}

bool SlotCondition::holdsOnlySetObjects() const
{
    // A term without a predicate does not count against the condition, and one without terms
    // answers true.
    for (uint32_t i = 0; i < terms.size(); ++i)
        if (terms[i].predicate && !terms[i].predicate->holdsOnlySetObjects())
            return false;
    return true;
}

void SlotCondition::addTerm(const char* ownerName, const char* slotName, Slot* slot, Predicate* predicate)
{
    // A term added by code is most often the only one.
    if (!terms.capacity())
        terms.reserveInOpenSet(1);
    // The names are copied but the predicate is taken over, so the caller must not delete it. The
    // owner stays null until resolve finds it by name.
    terms.add(Term{sharedTextCopy(slotName), slot, sharedTextCopy(ownerName), nullptr, predicate});
}

SlotCondition& SlotCondition::on(const char* slot, Predicate* predicate)
{
    addTerm(nullptr, slot, nullptr, predicate);
    return *this;
}

SlotCondition& SlotCondition::on(const char* owner, const char* slot, Predicate* predicate)
{
    addTerm(owner, slot, nullptr, predicate);
    return *this;
}

SlotCondition& SlotCondition::on(Slot* slot, Predicate* predicate)
{
    // With a slot and no name, resolve has nothing to look up, and passes takes the owner from the
    // slot itself.
    addTerm(nullptr, nullptr, slot, predicate);
    return *this;
}

SlotCondition& SlotCondition::on(Predicate* predicate)
{
    // Neither slot nor name marks a term on device facts: passes then hands null to the predicate.
    addTerm(nullptr, nullptr, nullptr, predicate);
    return *this;
}

SlotCondition& SlotCondition::orOn(const char* chained)
{
    // Only the name is kept here; the link itself is set by resolve, so the chained condition may
    // be made later.
    replaceSharedText(orOnName, chained);
    return *this;
}

SlotCondition& scond(const char* name) { return *new SlotCondition(name); }

// A term node is {"pred": predicate node, "on": absent, a slot name, or
// [owner name, child name]}. A term whose predicate cannot be built could
// never be tested, so the whole condition is refused when it is read.
SlotCondition* SlotCondition::read(const JSNode* node)
{
    SlotCondition* c = new SlotCondition(nullptr);
    // One walk for the condition's own keys, by first letter, which notes
    // where the first term list stands; the lists are read after it, when
    // the name their refusal lines give is known.
    const JSNode* firstTerms = nullptr;
    for (const JSNode* k = firstChild(node); k; k = k->next) {
        const char* key = k->name;
        if (!key)
            continue;
        // A new key belongs in the branch of its first letter: the last branch sees only keys that
        // start with none of c, n, h and o.
        if (key[0] == 'c') {
            if (!firstTerms && isKey(k, "c"))
                firstTerms = k;
        } else if (key[0] == 'n') {
            if (isKey(k, "name"))
                replaceSharedText(c->name, k);
        } else if (key[0] == 'h') {
            if (isKey(k, "hide"))
                c->hide = nonZeroFlag(k);
            else if (isKey(k, "hidedynamicly"))
                c->hidedynamicly = nonZeroFlag(k);
        } else if (key[0] == 'o') {
            if (isKey(k, "oron"))
                replaceSharedText(c->orOnName, k);
        } else if (isKey(k, "makero")) {
            c->makero = nonZeroFlag(k);
        }
    }
    for (const JSNode* k = firstTerms; k; k = k->next) {
        // The walk goes on through the siblings of the first "c", so other keys of the condition
        // turn up here too.
        if (!isKey(k, "c"))
            continue;
        // Skipped before the clearing below, so a "c" that is no array leaves the terms of an
        // earlier list in place.
        if (k->kind != JSNode::JS_ARRAY)
            continue;
        // A later "c" wins, as every later duplicate key does.
        while (!c->terms.empty()) {
            Term& t = c->terms.back();
            releaseSharedText(t.slotName);
            releaseSharedText(t.ownerName);
            delete t.predicate;
            c->terms.pop_back();
        }
        // Its exact room in the condition's set, not a heap block: a load
        // reads thousands of conditions, and the set's drop takes it.
        c->terms.reserveInOpenSet(k->childCount());
        for (const JSNode* term = firstChild(k); term; term = term->next) {
            const JSNode* pred = nullptr;
            const JSNode* onNode = nullptr;
            for (const JSNode* m = firstChild(term); m; m = m->next) {
                if (isKey(m, "pred"))
                    pred = m;
                else if (isKey(m, "on"))
                    onNode = m;
            }
            Predicate* predicate = pred ? createPredicate(pred) : nullptr;
            if (!predicate) {
                string line("cond <");
                line += textOr(c->name);
                line += pred ? "> has a term whose pred cannot be read" : "> has a term without pred";
                refuseDescriptor(line);
                // The destructor also frees the terms read so far, which is why each is added only
                // once it is complete.
                delete c;
                return nullptr;
            }
            const char* slotName = nullptr;
            const char* ownerName = nullptr;
            if (onNode && onNode->kind == JSNode::JS_STRING) {
                replaceSharedText(slotName, onNode);
            } else if (onNode && onNode->kind == JSNode::JS_ARRAY) {
                // The owner comes first: ["a", "b"] gives ownerName "a" and slotName "b", while a
                // plain string "b" gives slotName "b" alone.
                const JSNode* first = firstChild(onNode);
                if (first)
                    replaceSharedText(ownerName, first);
                if (first && first->next)
                    replaceSharedText(slotName, first->next);
            }
            c->terms.add(Term{slotName, nullptr, ownerName, nullptr, predicate});
        }
    }
    return c;
}

bool SlotCondition::resolve(SlotMaster& type)
{
    // Stops at the first name that finds nothing; terms before it keep the slots they were given.
    for (uint32_t i = 0; i < terms.size(); ++i) {
        Term& t = terms[i];
        if (!t.slotName)
            continue;
        if (t.ownerName) {
            t.owner = type.slot(t.ownerName);
            if (!t.owner)
                return refuseDescriptor(between("no owner slot <", t.slotName, "> found for cond <", name));
            // With an owner the name is looked up among that slot's own children, not in the type.
            t.slot = t.owner->lookupSlot(t.slotName);
        } else {
            t.slot = type.slot(t.slotName);
        }
        if (!t.slot)
            return refuseDescriptor(between("no slot <", t.slotName, "> found for cond <", name));
    }
    if (orOnName) {
        SlotCondition* chained = type.condition(orOnName);
        if (!chained)
            return refuseDescriptor(between("no cond <", orOnName, "> found for cond <", name));
        // The chain is walked by every test: one that leads back here would
        // never end.
        for (SlotCondition* c = chained; c; c = c->next) {
            // If A already links to B and B now names A, the walk meets A, then B itself, and B is
            // refused with its next still unset. The loop is thus caught at the link that would
            // close it.
            if (c == this) {
                string line = between("cond <", name, "> chains back to itself through <", orOnName);
                return refuseDescriptor(line);
            }
        }
        next = chained;
    }
    return true;
}

bool SlotCondition::passes(const Term& term, void* record) const
{
    // A name without a slot still counts as naming one, so an unresolved term fails instead of
    // being tested as a device fact.
    bool namesSlot = term.slot || term.slotName;
    if (!namesSlot)
        return term.predicate && term.predicate->test(nullptr);
    if (!term.slot || !term.predicate)
        return false; // never resolved: nothing can be tested
    // An owner named by the term goes before the slot's own. remap yields the base that the slot's
    // offset counts from: base 1000 and offset 24 hand address 1024 to the predicate.
    Slot* owner = term.owner ? term.owner : term.slot->owner();
    void* base = owner ? owner->remap(record) : record;
    if (!base)
        return false;
    return term.predicate->test(static_cast<unsigned char*>(base) + term.slot->offset);
}

bool SlotCondition::test(void* record) const
{
    // No terms means true. With a null record and the terms device, slot, device, the first is
    // tested, the second ends the loop with true and the third is not reached.
    for (uint32_t i = 0; i < terms.size(); ++i) {
        const Term& t = terms[i];
        // Without a record only the slot-less terms before the first slot
        // term decide.
        if (!record && (t.slot || t.slotName))
            return true;
        if (!passes(t, record))
            return false;
    }
    return true;
}

bool SlotCondition::holds(void* record) const
{
    // One condition that passes is enough, wherever it stands in the chain.
    for (const SlotCondition* c = this; c; c = c->next)
        if (c->test(record))
            return true;
    return false;
}

bool SlotCondition::hides(void* record) const
{
    // Not the reverse of holds: a failing condition with hide set hides the slot even when another
    // one in the chain passes.
    for (const SlotCondition* c = this; c; c = c->next)
        if (c->hide && !c->test(record))
            return true;
    return false;
}

bool SlotCondition::locks(void* record) const
{
    // Works as hides does, but on the makero flag, so one condition may do both.
    for (const SlotCondition* c = this; c; c = c->next)
        if (c->makero && !c->test(record))
            return true;
    return false;
}

bool SlotCondition::isDynamic() const
{
    // One condition with neither flag is enough; hidedynamicly plays no part here.
    for (const SlotCondition* c = this; c; c = c->next)
        if (!c->hide && !c->makero)
            return true;
    return false;
}

bool SlotCondition::canHide() const
{
    // Reads the flags alone, without a record: when this is false, hides is false for every
    // record.
    for (const SlotCondition* c = this; c; c = c->next)
        if (c->hide)
            return true;
    return false;
}
