#include "gen/slots/change_rate_slots.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/hook.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/platform.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/number_convertors.h"
#include "views/rate_convertors.h"
#include "views/slot_ref.h"

namespace {

RateClock installedClock = nullptr;

uint32_t now() { return installedClock ? installedClock() : platformTickCount(); }

unsigned char* at(void* record, uint32_t offset) { return static_cast<unsigned char*>(record) + offset; }

uint64_t readWidth(void* record, uint32_t offset, bool wide)
{
    if (wide) {
        uint64_t v;
        memcpy(&v, at(record, offset), sizeof v);
        return v;
    }
    uint32_t v;
    memcpy(&v, at(record, offset), sizeof v);
    return v;
}

void writeWidth(void* record, uint32_t offset, bool wide, uint64_t v)
{
    if (wide) {
        memcpy(at(record, offset), &v, sizeof v);
        return;
    }
    const uint32_t narrow = static_cast<uint32_t>(v);
    memcpy(at(record, offset), &narrow, sizeof narrow);
}

} // namespace

RateClock setRateClock(RateClock clock) { return exchangeHook(installedClock, clock); }

// With delta = q x elapsed + r: scale x delta / elapsed = scale x q +
// scale x r / elapsed, and with scale = a x elapsed + b the second term is
// a x r + b x r / elapsed, where b and r are below elapsed (< 2^32), so no
// product overflows; only scale x q may, and it saturates.
uint64_t scaledRate(uint64_t delta, uint64_t scale, uint32_t elapsed, uint64_t limit)
{
    const uint64_t q = delta / elapsed, r = delta % elapsed;
    const uint64_t a = scale / elapsed, b = scale % elapsed;
    const uint64_t part = a * r + b * r / elapsed; // below scale
    if (q != 0 && scale > (limit - part) / q)
        return limit;
    const uint64_t rate = scale * q + part;
    return rate > limit ? limit : rate;
}

SChangeRate::SChangeRate(bool w, bool b)
    : value(nullptr), source(nullptr), scale(b ? 8000 : 1000), lastValueAt(0), lastTimeAt(0), wide(w), bits(b)
{
    readOnly = true;
}

SChangeRate::~SChangeRate() { releaseSharedText(value); }

void SChangeRate::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "value"))
            replaceSharedText(value, c);
        else if (isKey(c, "scale"))
            scale = static_cast<uint64_t>(numberKey(c, 1)) * 1000;
        else
            readTextKey(c);
    }
    // Whatever "or" said.
    readOnly = true;
}

void SChangeRate::realize(SlotMaster* master)
{
    readOnly = true;
    CType* type = master->type();
    // The rate reads its source as a counter of its own width: any other
    // slot, or none, refuses the rate.
    source = type && value ? type->slot(value) : nullptr;
    if (!source || source->fieldKind() != (wide ? SLOT_FIELD_U64 : SLOT_FIELD_U32)) {
        refuseDescriptor(string("no counter slot <") + (value ? value : "") + "> for the rate <" + (name ? name : "") +
                             ">",
                         "gen/slots", __LINE__);
        source = nullptr;
        if (type)
            type->refuse(this);
        return;
    }
    // Places, not slots: nothing but the rate reads them.
    lastValueAt = master->place(wide ? 8 : 4, wide ? alignof(uint64_t) : 4);
    lastTimeAt = master->place(4, 4);
    master->allocate(this, wide ? 8 : 4, false, false, wide ? alignof(uint64_t) : 4);
    type->addGenerate(this);
}

member SChangeRate::getMbr() { return wide ? memberAt<uint64_t>(offset) : memberAt<uint32_t>(offset); }

unsigned int SChangeRate::fieldKind() { return wide ? SLOT_FIELD_U64 : SLOT_FIELD_U32; }

IConvertor* SChangeRate::createConvertor()
{
    if (!wide)
        return decimalConvertor();
    return bits ? bigBitrateConvertor() : bigDecimalConvertor();
}

void SChangeRate::generate(void* record)
{
    if (!source)
        return;
    const uint32_t time = now();
    const uint64_t current = readWidth(record, source->offset, wide);
    const uint64_t last = readWidth(record, lastValueAt, wide);
    const uint32_t lastAt = static_cast<uint32_t>(readWidth(record, lastTimeAt, false));
    if (lastAt != 0 || last != 0) {
        const uint32_t elapsed = time - lastAt;
        if (elapsed < 901)
            return;
        // The difference read as a signed number of the counter's width: a
        // negative one is a counter that was reset, and the rate stays.
        const uint64_t delta = wide ? current - last : static_cast<uint32_t>(current - last);
        const bool negative = wide ? (delta >> 63) != 0 : (delta >> 31) != 0;
        if (!negative) {
            const uint64_t limit = wide ? ~0ull : 0xFFFFFFFFull;
            writeWidth(record, offset, wide, scaledRate(delta, scale, elapsed, limit));
        }
    }
    writeWidth(record, lastValueAt, wide, current);
    writeWidth(record, lastTimeAt, false, time);
}

void SChangeRate::copy(void* to, const void* from)
{
    void* source = const_cast<void*>(from);
    writeWidth(to, offset, wide, readWidth(source, offset, wide));
    if (lastTimeAt) {
        writeWidth(to, lastValueAt, wide, readWidth(source, lastValueAt, wide));
        writeWidth(to, lastTimeAt, false, readWidth(source, lastTimeAt, false));
    }
}

Slot* makeChangeRateSlot(const JSNode* node, bool wide, bool bits)
{
    SChangeRate* s = new SChangeRate(wide, bits);
    s->setup(node);
    return s;
}
