// Any descriptor text, every object node of it read as a predicate and as a
// slot node: reading must stay in bounds, end, and free what it made (the
// sanitizer's leak check sees every predicate, slot and condition). A
// predicate read twice from one node gives the same answer over no value.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/js_parser.h"
#include "gen/predicate/device_facts.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/slot.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/slot_condition.h"

namespace {

const uint32_t MAX_NODES = 4096;

void readAsDescriptor(const JSNode* node)
{
    Predicate* first = createPredicate(node);
    Predicate* second = createPredicate(node);
    if (first->test(nullptr) != second->test(nullptr))
        abort();
    delete first;
    delete second;
    SlotCondition* condition = nullptr;
    Slot* slot = createSlot(node, &condition);
    delete slot;
    delete condition;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool facts = [] {
        boardName = string("QX-Core");
        boardFamily = string("qcore");
        boardFeatures.add(5);
        addAddonName(string("routing"));
        return true;
    }();
    (void)facts;
    JSParser parser;
    parser.feed(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const JSNode* root = parser.finish();
    if (!root)
        return 0;
    // Every object node, walked without recursion: a node's first child,
    // else its next sibling, else the next sibling of the nearest ancestor
    // that has one (the ancestors are kept on an explicit stack).
    const JSNode* stack[64];
    uint32_t depth = 0;
    uint32_t seen = 0;
    for (const JSNode* n = root; n && seen < MAX_NODES; ++seen) {
        if (n->kind == JSNode::JS_OBJECT)
            readAsDescriptor(n);
        bool container = n->kind == JSNode::JS_OBJECT || n->kind == JSNode::JS_ARRAY;
        if (container && n->value.child && depth < 64) {
            stack[depth++] = n;
            n = n->value.child;
            continue;
        }
        while (n && !n->next && depth > 0)
            n = stack[--depth];
        n = n && n != root ? n->next : nullptr;
    }
    return 0;
}
