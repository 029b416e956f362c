#include "foundation/u32_index.h"

namespace {

// Ids come in runs (1, 2, 3 ...): a multiplicative hash spreads a run over
// the whole table instead of filling one stretch of it.
const uint32_t SPREAD = 0x9E3779B1u;
const uint32_t FIRST_SIZE = 16;

} // namespace

uint32_t U32Index::home(uint32_t id) const { return (id * SPREAD) >> shift; }

uint32_t U32Index::find(uint32_t id) const
{
    if (slots.empty())
        return NONE;
    const uint32_t mask = slots.size() - 1;
    // The table is never full, so a free slot ends every probe.
    for (uint32_t i = home(id);; i = (i + 1) & mask) {
        const Slot& s = slots[i];
        if (s.value == NONE)
            return NONE;
        if (s.id == id)
            return s.value;
    }
}

void U32Index::set(uint32_t id, uint32_t value)
{
    if ((used + 1) * 2 > slots.size())
        grow();
    const uint32_t mask = slots.size() - 1;
    for (uint32_t i = home(id);; i = (i + 1) & mask) {
        Slot& s = slots[i];
        if (s.value == NONE) {
            s.id = id;
            s.value = value;
            ++used;
            return;
        }
        if (s.id == id) {
            s.value = value;
            return;
        }
    }
}

bool U32Index::erase(uint32_t id)
{
    if (slots.empty())
        return false;
    const uint32_t mask = slots.size() - 1;
    uint32_t hole = home(id);
    while (slots[hole].value != NONE && slots[hole].id != id)
        hole = (hole + 1) & mask;
    if (slots[hole].value == NONE)
        return false;
    // Pull back each later member of the run whose home does not lie
    // (cyclically) between the hole and itself: it could not be found past
    // the hole otherwise.
    for (uint32_t i = (hole + 1) & mask; slots[i].value != NONE; i = (i + 1) & mask) {
        const uint32_t h = home(slots[i].id);
        const bool reachable = hole <= i ? (hole < h && h <= i) : (hole < h || h <= i);
        if (reachable)
            continue;
        slots[hole] = slots[i];
        hole = i;
    }
    slots[hole].value = NONE;
    --used;
    return true;
}

void U32Index::clear()
{
    slots.clear();
    used = 0;
    shift = 32;
}

void U32Index::grow()
{
    vector<Slot> old;
    old.swap(slots);
    const Slot free = {0, NONE};
    slots.resize(old.empty() ? FIRST_SIZE : old.size() * 2, free);
    shift = 32;
    for (uint32_t size = slots.size(); size > 1; size >>= 1)
        --shift;
    used = 0;
    for (uint32_t i = 0; i < old.size(); ++i)
        if (old[i].value != NONE)
            set(old[i].id, old[i].value);
}
