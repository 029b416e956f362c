/*
 * Declares the two slots whose value in the record is a container and not a single text. Both
 * leave the general text keys to ATextSlot and override what depends on the container's type: its
 * room, construction, copying, field, convertor and filter. A slot is set up first, then realized,
 * and only then used on records.
 */
#pragma once
// Value slots of a list of texts ("stringarray") and of a byte string
// ("raw").
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SStringArray : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SStringArray() : cols(0), rows(0) {}
    void setup(const JSNode* node);
    SStringArray& id(nv::string_array_id field);
    // Sets the same pair as the "cols" and "rows" keys, for a slot built in code.
    SStringArray& size(uint32_t columns, uint32_t rowCount);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override { return cols; }
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

    // Size of the read-only box, 0 until set; cols is also the field width.
    uint32_t cols;
    uint32_t rows;
};

// Declares no createView, so its views are the inherited ones; "id" is the only key it reads
// itself.
class SRaw : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    void setup(const JSNode* node);
    SRaw& id(nv::raw_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
};

Slot* makeStringArraySlot(const JSNode* node);
Slot* makeRawSlot(const JSNode* node);
