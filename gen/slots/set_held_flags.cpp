#include "gen/slots/set_held_flags.h"

#include "foundation/object_set.h"
#include "foundation/vector.h"
#include "gen/slots/slot.h"

namespace {

struct FlagHold {
    const ObjectSet* set;
    Slot* slot;
    FlagsLetGo letGo;
};

// Only the slots whose rows a window showed: a few hundred at most, so a
// list walked whole. Never destroyed: a set may end as the program does.
vector<FlagHold>& flagHolds()
{
    static vector<FlagHold>* held = new vector<FlagHold>();
    return *held;
}

void letFlagsGoAtEnd(const ObjectSet& ended)
{
    vector<FlagHold>& held = flagHolds();
    for (uint32_t i = 0; i < held.size();) {
        if (held[i].set != &ended) {
            ++i;
            continue;
        }
        const FlagHold found = held[i];
        held[i] = held.back();
        held.pop_back();
        // Its forgetHeldFlags finds nothing now.
        found.letGo(found.slot);
    }
}

} // namespace

bool flagsHeldBySets()
{
    static const bool watching = ObjectSet::watchDrops(letFlagsGoAtEnd);
    return watching;
}

void holdFlagsForSet(Slot* slot, FlagsLetGo letGo)
{
    if (!flagsHeldBySets())
        return;
    if (const ObjectSet* set = ObjectSet::liveSetHolding(dynamic_cast<void*>(slot)))
        flagHolds().add(FlagHold{set, slot, letGo});
}

void forgetHeldFlags(const Slot* slot)
{
    vector<FlagHold>& held = flagHolds();
    for (uint32_t i = 0; i < held.size(); ++i)
        if (held[i].slot == slot) {
            held[i] = held.back();
            held.pop_back();
            return;
        }
}
