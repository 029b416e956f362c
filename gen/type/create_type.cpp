// Invariants: only the node's "type" child is read here; the kind's reader
// reads the rest. The table is small and fixed: a linear search.
#include "gen/type/create_type.h"

#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/stream.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/caction.h"
#include "gen/type/calias.h"
#include "gen/type/cdoit.h"
#include "gen/type/citem.h"
#include "gen/type/cmap.h"
#include "gen/type/cquery.h"
#include "gen/type/csetup.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"

namespace {

const TypeKind KINDS[] = {
    {"action", readActionType},     // CAction
    {"alias", readAliasType},       // CAlias
    {"doit", readDoitType},         // CDoit
    {"item", readItemType},         // CItem
    {"map", readMapType},           // CMap
    {"query", readQueryType},       // CQuery
    {"setup", readSetupType},       // CSetup
    {"termopen", readTerminalType}, // the terminal kind (the doit reader)
};
const uint32_t KIND_COUNT = sizeof KINDS / sizeof KINDS[0];

} // namespace

const TypeKind* typeKinds(uint32_t* count)
{
    *count = KIND_COUNT;
    return KINDS;
}

void startTypeRun() { startSlotRun(); }

CType* createType(const JSNode* node)
{
    const JSNode* type = node ? node->typeChild() : nullptr;
    if (!type || type->kind != JSNode::JS_STRING)
        return nullptr;
    // The first letter settles most kinds without a call.
    const char* text = type->value.text;
    for (uint32_t i = 0; i < KIND_COUNT; ++i) {
        if (KINDS[i].keyword[0] == text[0] && strcmp(KINDS[i].keyword, text) == 0)
            return KINDS[i].read(node);
    }
    refuseDescriptor(string("unkown container type ") + type->value.text, "gen/type", __LINE__);
    return nullptr;
}
