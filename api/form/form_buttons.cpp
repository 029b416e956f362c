/*
 * Decides which buttons an object's form gets. readFormFacts gathers the state of the object, its
 * packer and its owner into plain flags, and formButtons works on those flags alone. The two
 * read-only tests are shared, so the buttons follow the same rule as other callers of
 * formEditable.
 */
#include "api/form/form_buttons.h"

#include "api/container/object_map.h"
#include "api/object/object.h"
#include "api/packer/ipacker.h"

bool formObjectReadOnly(const FormFacts& facts)
{
    return facts.dynamic || (facts.ownerIsMap && facts.mapReadOnly) || facts.ownerForbids;
}

bool formEditable(const FormFacts& facts) { return !facts.readOnlyWindow && !formObjectReadOnly(facts); }

FormButtons formButtons(const FormFacts& facts)
{
    FormButtons b;
    bool editable = formEditable(facts);
    // OK stays even on a read-only form. Copy and Remove do not depend on editable either, only on
    // the object's and the map's permissions.
    b.added[FORM_OK] = true;
    b.added[FORM_CANCEL] = editable;
    b.added[FORM_APPLY] = editable;
    b.added[FORM_SEPARATOR] = true;
    b.added[FORM_ENABLE] = editable && facts.packsEnable;
    b.added[FORM_DISABLE] = b.added[FORM_ENABLE];
    b.added[FORM_COMMENT] = editable && facts.packsComment;
    b.added[FORM_COPY] = facts.canClone && facts.ownerIsMap && facts.mapCanAdd;
    b.added[FORM_REMOVE] = facts.canRemove && facts.ownerIsMap && facts.mapCanRemove;
    // Any one of the ids 5 to 9 is enough to add the tail separator.
    for (uint32_t id = FORM_ENABLE; id <= FORM_REMOVE; ++id)
        b.added[FORM_TAIL_SEPARATOR] = b.added[FORM_TAIL_SEPARATOR] || b.added[id];
    for (uint32_t id = 0; id < FORM_BUTTON_IDS; ++id)
        b.visible[id] = b.added[id];
    // Enable and Disable are added as a pair but only one is visible, so a change of the flag
    // needs just a switch of visibility.
    b.visible[FORM_ENABLE] = b.added[FORM_ENABLE] && !facts.enabled;
    b.visible[FORM_DISABLE] = b.added[FORM_DISABLE] && facts.enabled;
    b.visible[FORM_TAIL_SEPARATOR] = false;
    return b;
}

namespace {

// Reads false when there is no packer, the field is not unpackable or its value cannot be got; any
// nonzero byte is true.
bool packedFlag(IPacker* packer, unsigned int tag, IObject* object)
{
    uint8_t value = 0;
    return packer && packer->hasUnpackField(tag) && packer->getValue(tag, object, &value) && value != 0;
}

} // namespace

FormFacts readFormFacts(IObject* object, bool readOnlyWindow)
{
    FormFacts f;
    f.readOnlyWindow = readOnlyWindow;
    IPacker* packer = object->getPacker();
    f.dynamic = packedFlag(packer, FIELD_TAG_DYNAMIC, object);
    f.enabled = packedFlag(packer, FIELD_TAG_ENABLED, object);
    f.packsEnable = packer && packer->hasPackField(FIELD_TAG_ENABLED);
    f.packsComment = packer && packer->hasPackField(FIELD_TAG_COMMENT);
    f.canClone = object->canClone();
    f.canRemove = object->canRemove();
    f.hasId = object->hasID();
    IObjectOwner* owner = object->getOwner();
    IGenericMap* map = owner ? static_cast<ObjectMap*>(owner->cast(ObjectMap::TYPE_ID)) : nullptr;
    f.ownerIsMap = map != nullptr;
    // For an owner that is no map the map flags keep their false defaults, which rules out Copy
    // and Remove.
    if (map) {
        f.mapReadOnly = map->isReadOnly();
        f.mapCanAdd = map->canAdd();
        f.mapCanRemove = map->canRemove();
        f.mapSupportsAdd = map->supportsAdd();
    }
    f.ownerForbids = ownerForbidsEditing(object);
    return f;
}

bool ownerForbidsEditing(IObject* object)
{
    IObjectOwner* owner = object ? object->getOwner() : nullptr;
    // Until the policies arrive the owner knows only the login's rights,
    // which it has not read yet either: a form opened then stays editable.
    if (!owner || !owner->isReady())
        return false;
    // Asked only after isReady(), as before that the rights would be judged too early.
    IGenericMap* map = static_cast<ObjectMap*>(owner->cast(ObjectMap::TYPE_ID));
    // A new object of a map is added, not changed.
    if (map && !object->hasID())
        return !map->canAdd();
    return !owner->canChange();
}
