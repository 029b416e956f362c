// Any descriptor text loaded as the program loads it: every member of the
// outer array or object becomes a service (with its types), and every object
// node is also read as a type, realized, and asked for a record and its
// object operations. Nothing may crash, hang or leak (the sanitizer's leak
// check sees every type, slot, condition, predicate and record), and a
// second load of the same text gives the same services, not more.
#include <stdint.h>
#include <stdlib.h>

#include "foundation/js_parser.h"
#include "gen/predicate/device_facts.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/type_field_lookup.h"

namespace {

const uint32_t MAX_NODES = 4096;

struct Shape {
    uint32_t services = 0;
    uint32_t types = 0;
};

Shape load(const JSNode* root)
{
    ServiceBuilder builder;
    for (const JSNode* n = root->value.child; n; n = n->next)
        if (n->kind == JSNode::JS_OBJECT)
            builder.makeService(*n);
    CService::broadcastStart();
    CService::broadcastUpdate();
    Shape shape;
    shape.services = serviceCount();
    for (uint32_t i = 0; i < shape.services; ++i)
        shape.types += serviceAt(i)->types.size();
    return shape;
}

void readAsType(const JSNode* node)
{
    CType type;
    type.read(node);
    if (!type.realize())
        return;
    GenericObject* record = type.newRecord();
    record->addRef();
    vector<IFlag*> flags;
    record->getName();
    record->getAlias();
    record->getColor();
    record->getFlags(flags);
    record->getAttrs();
    record->getParentID();
    record->setID(1);
    record->getName();
    record->setToDefaults();
    record->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool facts = [] {
        boardName = string("QX-Core");
        boardFeatures.add(5);
        installTypeFieldLookup();
        return true;
    }();
    (void)facts;
    JSParser parser;
    parser.feed(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const JSNode* root = parser.finish();
    if (!root)
        return 0;
    if (root->kind == JSNode::JS_OBJECT || root->kind == JSNode::JS_ARRAY) {
        const Shape first = load(root);
        const Shape second = load(root);
        if (first.services != second.services || first.types != second.types)
            abort();
    }
    clearServices();
    // Every object node as a type, walked without recursion (the ancestors
    // on an explicit stack).
    const JSNode* stack[64];
    uint32_t depth = 0;
    uint32_t seen = 0;
    for (const JSNode* n = root; n && seen < MAX_NODES; ++seen) {
        if (n->kind == JSNode::JS_OBJECT)
            readAsType(n);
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
