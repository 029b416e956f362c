#pragma once
// Rates of change computed in the client: after every unpack the slot
// compares its source counter with the value and time it kept from the last
// unpack and shows scale x delta / elapsed milliseconds. Always read-only.
// The rate never overflows: a 64-bit counter times a scale of up to
// thousands saturates at the largest value instead of wrapping.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

// The clock the rates read (milliseconds); tests install their own.
typedef uint32_t (*RateClock)();
RateClock setRateClock(RateClock clock);

// scale x delta / elapsed, saturated at the limit; elapsed is not 0.
uint64_t scaledRate(uint64_t delta, uint64_t scale, uint32_t elapsed, uint64_t limit);

class SChangeRate : public ATextSlot {
public:
    // wide: a 64-bit rate over a 64-bit counter; bits: the rate in bits
    // (default scale 8000).
    SChangeRate(bool wide, bool bits);
    ~SChangeRate() override;
    // Its source is a slot of its type and its name a text of its set; what
    // it keeps between unpacks lies in places of the record
    // (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    void generate(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    const char* value; // the source slot's name (owned)
    Slot* source;
    uint64_t scale;
    // Where the record keeps the counter and the time last seen: places
    // of no slot, 0 until realized (a record starts with its header).
    uint32_t lastValueAt;
    uint32_t lastTimeAt;
    bool wide;
    bool bits;
};

Slot* makeChangeRateSlot(const JSNode* node, bool wide, bool bits);
