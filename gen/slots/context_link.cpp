// Invariants: a value is read or written only at a slot's offset in a
// descriptor record and only as the class the slot reports (fieldKind);
// field ids from the descriptor are masked to their number before the type
// bits are added; the packed source is read through the message's own
// bounded accessors.
#include "gen/slots/context_link.h"

#include <string.h>

#include "api/object/object.h"
#include "api/packer/ipacker.h"
#include "foundation/jsnode.h"
#include "foundation/member_type.h"
#include "foundation/message.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "views/slot_ref.h"

namespace {

// The type bits lie above the 27 bits of the field number: id 5 becomes 0x08000005 as a u32 key
// and 0xA8000005 as a message-array key.
const uint32_t U32_FIELD_BITS = 0x08000000u;
const uint32_t MESSAGE_ARRAY_BITS = 0xA8000000u;
const uint32_t FIELD_NUMBER_MASK = 0x07FFFFFFu;

struct Conversion {
    const char* text;
    LinkConversion kind;
};

// "put" is left out because its kind also depends on the "bool" key; readContextLink settles it
// after the walk.
const Conversion CONVERSIONS[] = {
    {"u32_u32", LINK_U32_U32},
    {"u32vector_u32", LINK_U32_LIST_U32},
    {"u32_vector_u32pair", LINK_U32_LIST_PAIR},
    {"u32_network", LINK_U32_NETWORK},
    {"id_str", LINK_ID_TEXT},
    {"secret_str", LINK_SECRET_TEXT},
    {"any_network", LINK_PACKED_NETWORK},
    {"multi_network", LINK_ELEMENT_NETWORK},
};

// The value of a slot in a descriptor record; null for any other object.
void* valueOf(Slot* slot, IObject* object)
{
    // The cast below is unchecked: having a CType is what marks the object as a descriptor record,
    // whose bytes the slot's offset applies to.
    if (!slot || !object || !object->getCType())
        return nullptr;
    return static_cast<GenericObject*>(object)->bytes() + slot->offset;
}

unsigned int kindOf(Slot* slot) { return slot ? slot->fieldKind() : 0; }

uint32_t fieldKey(const JSNode* child, uint32_t bits) { return (numberKey(child, 0) & FIELD_NUMBER_MASK) | bits; }

NumberPair networkOf(const nv::message& msg, uint32_t idField, uint32_t maskField)
{
    NumberPair pair;
    pair.first = msg.getU32(idField, 0);
    pair.second = msg.getU32(maskField, 0);
    return pair;
}

// The source object packed as the device would receive it.
nv::message packed(IObject* from)
{
    // Without a source or a packer the message stays empty, so a network read from it comes out as
    // the default (0, 0).
    nv::message msg;
    if (IPacker* packer = from ? from->getPacker() : nullptr)
        packer->pack(msg, from);
    return msg;
}

} // namespace

bool readContextLink(const JSNode* node, ContextLink& link)
{
    // The caller may pass an uninitialised link. Clearing it makes a key that is not given read as
    // null or 0, which the checks below and freeContextLink count on; texts from an earlier
    // reading would be lost here, not released.
    memset(&link, 0, sizeof link);
    link.conversion = LINK_THROUGH_TEXT;
    if (!node || node->kind != JSNode::JS_OBJECT)
        return refuseDescriptor(string("a context link that is no object"), "gen/slots", __LINE__);
    bool put = false;
    bool putBool = false;
    // "conv" and "bool" can come in either order, so both wait until the walk is over. The text
    // still belongs to the node.
    const char* conv = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "src"))
            replaceSharedText(link.source, c);
        else if (isKey(c, "dst"))
            replaceSharedText(link.destination, c);
        else if (isKey(c, "conv"))
            conv = c->kind == JSNode::JS_STRING ? c->value.text : nullptr;
        else if (isKey(c, "val"))
            link.constant = numberKey(c, 0);
        else if (isKey(c, "bool"))
            putBool = nonZeroFlag(c);
        else if (isKey(c, "presave"))
            link.presave = nonZeroFlag(c);
        else if (isKey(c, "id"))
            link.idField = fieldKey(c, U32_FIELD_BITS);
        else if (isKey(c, "mid"))
            link.maskField = fieldKey(c, U32_FIELD_BITS);
        else if (isKey(c, "aid"))
            link.elementField = fieldKey(c, MESSAGE_ARRAY_BITS);
    }
    if (conv) {
        put = strcmp(conv, "put") == 0;
        bool known = put;
        for (const Conversion& k : CONVERSIONS)
            if (strcmp(conv, k.text) == 0) {
                link.conversion = k.kind;
                known = true;
            }
        if (!known) {
            string line("unknown context link conversion ");
            line += conv;
            // Each refusal after the walk releases the texts first, because the caller drops a
            // refused link without freeing it.
            freeContextLink(link);
            return refuseDescriptor(line, "gen/slots", __LINE__);
        }
        if (put)
            link.conversion = putBool ? LINK_PUT_BOOL : LINK_PUT_U32;
    }
    if (!link.destination) {
        freeContextLink(link);
        return refuseDescriptor(string("a context link without \"dst\""), "gen/slots", __LINE__);
    }
    // Saving first means storing the view of the source slot, so the link has to name one.
    if (link.presave && !link.source) {
        freeContextLink(link);
        return refuseDescriptor(string("a context link to presave without \"src\""), "gen/slots", __LINE__);
    }
    return true;
}

void freeContextLink(ContextLink& link)
{
    releaseSharedText(link.source);
    releaseSharedText(link.destination);
    link.source = nullptr;
    link.destination = nullptr;
}

bool linkFits(const ContextLink& link, Slot* source, Slot* destination)
{
    if (!destination)
        return false;
    unsigned int from = kindOf(source);
    unsigned int to = kindOf(destination);
    switch (link.conversion) {
    case LINK_THROUGH_TEXT:
        // Without a source slot this road carries the source object's id, which is written as a
        // u32 and needs no convertor.
        if (!source)
            return to == SLOT_FIELD_U32;
        return source->convertor() && destination->convertor();
    case LINK_PUT_BOOL: return to == SLOT_FIELD_BOOL;
    case LINK_PUT_U32: return to == SLOT_FIELD_U32;
    case LINK_U32_U32: return from == SLOT_FIELD_U32 && to == SLOT_FIELD_U32;
    case LINK_U32_LIST_U32: return from == SLOT_FIELD_U32_LIST && to == SLOT_FIELD_U32;
    case LINK_U32_LIST_PAIR: return from == SLOT_FIELD_U32_LIST && to == SLOT_FIELD_NETWORK;
    case LINK_U32_NETWORK: return from == SLOT_FIELD_U32 && to == SLOT_FIELD_NETWORK;
    // The source slot's class is not asked about here or for the two packed networks below: these
    // transfers take their value from the source object itself.
    case LINK_ID_TEXT: return to == SLOT_FIELD_TEXT;
    // The source is text already, so only the destination needs a convertor, to parse it.
    case LINK_SECRET_TEXT: return from == SLOT_FIELD_TEXT && destination->convertor();
    case LINK_PACKED_NETWORK:
    case LINK_ELEMENT_NETWORK: return to == SLOT_FIELD_NETWORK;
    }
    return false;
}

bool runContextLink(const ContextLink& link, Slot* source, IObject* from, Slot* destination, IObject* target)
{
    if (!linkFits(link, source, destination))
        return false;
    void* in = valueOf(source, from);
    void* out = valueOf(destination, target);
    // Both places are found before anything is written, so a false answer leaves the target as it
    // was. A link without a source slot passes with a null in.
    if (!out || (source && !in))
        return false;
    switch (link.conversion) {
    // With neither a source slot nor a source object, NO_OBJECT_ID is written and the transfer
    // still counts as done.
    case LINK_THROUGH_TEXT:
        if (!source)
            *static_cast<uint32_t*>(out) = from ? from->getID() : NO_OBJECT_ID;
        else
            destination->convertor()->parse(out, source->convertor()->format(in));
        break;
    case LINK_PUT_BOOL: *static_cast<bool*>(out) = link.constant != 0; break;
    case LINK_PUT_U32: *static_cast<uint32_t*>(out) = link.constant; break;
    case LINK_U32_U32: *static_cast<uint32_t*>(out) = *static_cast<uint32_t*>(in); break;
    case LINK_U32_LIST_U32: {
        const vector<uint32_t>& list = *static_cast<vector<uint32_t>*>(in);
        *static_cast<uint32_t*>(out) = list.empty() ? 0 : list[0];
        break;
    }
    // The list {7, 9, 4} gives (7, 9), {7} gives (7, 0) and an empty list gives (0, 0).
    case LINK_U32_LIST_PAIR: {
        const vector<uint32_t>& list = *static_cast<vector<uint32_t>*>(in);
        NumberPair* pair = static_cast<NumberPair*>(out);
        pair->first = list.size() > 0 ? list[0] : 0;
        pair->second = list.size() > 1 ? list[1] : 0;
        break;
    }
    case LINK_U32_NETWORK: {
        uint32_t value = *static_cast<uint32_t*>(in);
        NumberPair* pair = static_cast<NumberPair*>(out);
        pair->first = value;
        // 10 becomes (10, 0xFFFFFFFF), while 0 gets a mask of 0 as well.
        pair->second = value ? 0xFFFFFFFFu : 0;
        break;
    }
    case LINK_ID_TEXT: *static_cast<string*>(out) = from ? from->toString() : string(); break;
    case LINK_SECRET_TEXT: destination->convertor()->parse(out, *static_cast<string*>(in)); break;
    case LINK_PACKED_NETWORK:
        *static_cast<NumberPair*>(out) = networkOf(packed(from), link.idField, link.maskField);
        break;
    case LINK_ELEMENT_NETWORK: {
        NumberPair none = {0, 0};
        // An empty array is tested for before the first element is touched and gives (0, 0);
        // elements after the first are not read.
        vector<nv::byte_vector> elements = packed(from).getMessageArray(link.elementField);
        *static_cast<NumberPair*>(out) =
            elements.empty() ? none : networkOf(nv::message(elements[0]), link.idField, link.maskField);
        break;
    }
    }
    return true;
}
