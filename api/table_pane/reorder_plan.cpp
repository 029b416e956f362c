// Invariants: every step names an id that is in the map's order, and no id
// is moved twice; positions are looked up in the given order only, so the
// plan never reads past it. Quadratic in the dragged rows at most: drags
// hold what a user selects.
#include "api/table_pane/reorder_plan.h"

namespace {

const uint32_t ABSENT = 0xFFFFFFFFu;

uint32_t positionOf(const vector<uint32_t>& order, uint32_t id)
{
    if (id == REORDER_END)
        return order.size();
    for (uint32_t i = 0; i < order.size(); ++i)
        if (order[i] == id)
            return i;
    return ABSENT;
}

// The dragged rows follow one another in the map and the target is one of
// them: the drop changes nothing.
bool dropsInsideItself(const vector<uint32_t>& dragged, uint32_t target, const vector<uint32_t>& order)
{
    bool targetInside = false;
    uint32_t previous = ABSENT;
    for (uint32_t i = 0; i < dragged.size(); ++i) {
        const uint32_t at = positionOf(order, dragged[i]);
        if (at == ABSENT || (previous != ABSENT && at != previous + 1))
            return false;
        previous = at;
        targetInside = targetInside || dragged[i] == target;
    }
    return targetInside;
}

} // namespace

void planReorder(const vector<uint32_t>& dragged, uint32_t target, const vector<uint32_t>& order,
                 vector<ReorderStep>& steps)
{
    if (dragged.empty() || dropsInsideItself(dragged, target, order))
        return;
    // A target that went away: nothing is known of where the rows go.
    if (positionOf(order, target) == ABSENT)
        return;
    uint32_t before = target;
    bool moved = false;
    for (uint32_t i = dragged.size(); i-- > 0;) {
        const uint32_t id = dragged[i];
        const uint32_t at = positionOf(order, id);
        if (at == ABSENT || id == before)
            continue;
        if (!moved && at + 1 == positionOf(order, before)) {
            before = id; // already in place
            continue;
        }
        steps.add(ReorderStep{id, before});
        moved = true;
        before = id;
    }
}
