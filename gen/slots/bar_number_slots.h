#pragma once
// Numbers that can be drawn as bars: the read-only number bar ("numbar"),
// an integer shown with a levelled bar in forms, and the fixed-point number
// ("fixedpoint"), a scaled u32 that a table can draw as a bar between an
// offset and a maximum.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/vector.h"
#include "gen/slots/number_slots.h"

struct JSNode;

class SNumBar : public SNumber {
public:
    // Its levels' lists are cuts of its set when read in one, its labels
    // the set's texts.
    bool holdsOnlySetObjects() const override
    {
        return valuesGoWithSet() && levels.goesWithItsSet() && labels.goesWithItsSet() && colours.goesWithItsSet();
    }
    SNumBar();
    ~SNumBar() override;
    // The number's keys, then the bar's: "offset", "max" (the number's and
    // the bar's), "scale", "colors"; "id" binds the plain number field
    // whatever its letter.
    void setup(const JSNode* node);
    // One level of the bar: from this value on, the label and the colour.
    SNumBar& level(int32_t from, const char* label, const Color& colour);

    IConvertor* createConvertor() override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;

    uint32_t barOffset;
    uint32_t barMax;
    uint32_t scale;
    vector<int32_t> levels;
    vector<const char*> labels; // shared texts, never null
    vector<Color> colours;
};

class SFixedPoint : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SFixedPoint();
    void setup(const JSNode* node);
    SFixedPoint& id(nv::u32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    // A bar column (number and bar from the offset to the maximum) when a
    // bar maximum is given; else the text column.
    IColumnData* createColumn() override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t def;
    uint32_t scale;
    uint32_t barOffset;
    int32_t low;
    int32_t high;
    uint32_t barMax; // NO_BAR: none
    bool trimzeros;

    static const uint32_t NO_BAR = 0xFFFFFFFFu;
};

// A "#rrggbb" text as a colour; anything else is black.
Color descriptorColour(const JSNode* node);

Slot* makeNumBarSlot(const JSNode* node);
Slot* makeFixedPointSlot(const JSNode* node);
