/*
 * Turns a stored u32 id into a link to an object of the map under a path. Setup reads the path and
 * field id, realize reserves the value in the record and builds the object list, and the convertor
 * and view are made from both. The list is null before realize and after release, so both display
 * methods test it first.
 */
#include "gen/slots/hyperlink_slot.h"

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "foundation/sized_block.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/value_binding.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/slots/slot_path.h"
#include "views/device_tables.h"
#include "views/skin.h"
#include "views/slot_ref.h"
#include "views/text_convertors.h"

namespace {

// The line the descriptors' own checks name for a link without its path.
const int NO_PATH_LINE = 1358;

} // namespace

SHyperlink::~SHyperlink()
{
    freeSlotPath(path);
    delete objects;
}

void SHyperlink::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "path") && c->kind == JSNode::JS_ARRAY) {
            // A repeated path frees the earlier one, so the last array wins; a path of another
            // kind goes on to readTextKey.
            freeSlotPath(path);
            path = readSlotPath(c);
        } else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            id(nv::u32_id(fieldId));
        else
            readTextKey(c);
    }
}

SHyperlink& SHyperlink::id(nv::u32_id fieldId)
{
    field(fieldOver<uint32_t>([&](const member& m) { return fldNumber(m, fieldId); }));
    return *this;
}

void SHyperlink::realize(SlotMaster* master)
{
    if (!path) {
        refuseDescriptor(string("hyperlink <") + (name ? name : "") + "> has no path", "gen/slots", NO_PATH_LINE);
        if (CType* type = master->type())
            type->refuse(this);
        // Leaving here reserves no space and makes no list, so a refused link gets neither
        // convertor nor view.
        return;
    }
    reserveValue<uint32_t>(this, master, true, false);
    // A second realize replaces the list instead of leaking the first.
    delete objects;
    objects = cenum(static_cast<const unsigned int*>(path));
}

void SHyperlink::release()
{
    ATextSlot::release();
    delete objects;
    objects = nullptr;
}

member SHyperlink::getMbr() { return memberAt<uint32_t>(offset); }
bool SHyperlink::holdsOnlySetObjects() const { return valuesGoWithSet() && sizedBlockGoesWithItsSet(path); }

IEnum* SHyperlink::shownObjects()
{
    if (!ObjectSet::isOpen())
        markToVisit();
    // The list is dereferenced untested: a new caller must check objects first, as the convertor
    // and the view do.
    return objects->getEnum();
}

IConvertor* SHyperlink::createConvertor() { return objects ? hyperlinkConvertor(shownObjects()) : nullptr; }

IView* SHyperlink::createView(Skin* skin, void* record, bool)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry) || !objects)
        return nullptr;
    // A name in the skin entry wins over the slot's own label.
    string viewLabel = entry->name.empty() ? label() : entry->name;
    // Without the other map there is nothing to open: the id's text.
    if (!hasDeviceTable(path))
        return slotConvertorView(viewLabel, &valueIn<uint32_t>(record, offset), convertor(), getFieldWidth(), 1, false);
    return slotHyperlinkView(viewLabel, &valueIn<uint32_t>(record, offset), shownObjects());
}

void SHyperlink::ctor(void* record) { valueIn<uint32_t>(record, offset) = 0xFFFFFFFFu; }
void SHyperlink::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SHyperlink::fieldKind() { return SLOT_FIELD_U32; }
