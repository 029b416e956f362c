#pragma once
// The enumeration slot ("enm"): one u32 out of the slot's value list, shown
// by name, optionally with an other-value slot that shows and edits the
// values the list does not name. The other-value slot shares the enum's
// record value.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SEnum : public ATextSlot {
public:
    SEnum()
        : def(0), hasDef(false), radio(false), compact(false), sortbyvalue(false), noautofix(false), selector(false),
          strict(false), other(nullptr), warnedNoValues(false)
    {
    }
    ~SEnum() override;
    // A "c" whose first element makes no slot leaves the enum unusable: its
    // type refuses it when it is realized.
    void setup(const JSNode* node);
    // The other-value slot is no slot of the type's list: whatever takes
    // from it after the load marks the enum (shownOther).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet() && (!other || other->goesWithItsSet()); }
    SEnum& id(nv::u32_id field);
    SEnum& id(nv::bool_id field);

    void realize(SlotMaster* master) override;
    void release() override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    // Without a value list the number is shown read-only (one log line).
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    // A selector in an object window becomes the window's header: a fixed
    // text when the record has fewer than two values to choose from, else
    // its editor. Anywhere else, a row of the form.
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t def;
    bool hasDef;
    bool radio;
    bool compact;
    bool sortbyvalue;
    bool noautofix;
    bool selector;
    bool strict;
    Slot* other; // owned

private:
    // The other-value slot for a convertor, filter or view: one made after
    // the load is of no set, so the enum's type must visit the enum.
    Slot* shownOther();
    bool warnedNoValues;
    bool otherMissing = false;
};

Slot* makeEnumSlot(const JSNode* node);
