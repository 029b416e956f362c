/*
 * Answers object calls by asking the record's type, passing the object along where the answer
 * depends on its values. The type is reached through a pointer in the record, even while the
 * record is being destroyed, so it must outlive its records.
 */
#include "gen/type/generic_object.h"

#include <stdlib.h>

#include "gen/slots/slot.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/ctype.h"

GenericObject::~GenericObject() { ctype->destroy(this); }

// The block goes back through free, so it must come from the malloc family. The destructor has
// already run the type's destroy by then.
void GenericObject::operator delete(void* block) { free(block); }

IBase* GenericObject::createWindow() { return slotWindowBase(ctype->createWindow(this, false)); }
string GenericObject::getSubtype() { return ctype->subtypeKey(this); }
bool GenericObject::canClone() { return ctype->canClone(); }
bool GenericObject::canRemove() { return ctype->canRemove(); }
IPacker* GenericObject::getPacker() { return ctype->getPacker(); }
void GenericObject::setToDefaults() { ctype->reset(this); }

string GenericObject::toString()
{
    Slot* nameSlot = ctype->getNameSlot();
    return nameSlot ? nameSlot->toString(this) : string();
}

string GenericObject::getName() { return ctype->objectTitle(this); }
string GenericObject::getAlias() { return ctype->objectAlias(this); }
uint32_t GenericObject::getFlags(vector<IFlag*>& flags) { return ctype->objectFlags(this, flags); }
IIcon* GenericObject::getIcon() { return ctype->objectIcon(this); }
Color GenericObject::getColor() { return ctype->objectColour(this, windowTextColor()); }
uint32_t GenericObject::getAttrs() { return ctype->objectAttrs(this); }
uint32_t GenericObject::getParentID() { return ctype->objectParentId(this); }
