/*
 * Stands in for a type of another service by means of one owned context-menu slot, which holds the
 * target's names and the links. Reading or target fills the slot, realize ties it to the alias's
 * own record, and open runs it on that record.
 */
#include "gen/type/calias.h"

#include <stdlib.h>

#include "foundation/jsnode.h"
#include "gen/slots/context_menu_slot.h"
#include "gen/slots/descriptor_keys.h"

CAlias::CAlias() : aliasSlot(new SContextMenu()) {}

CAlias::~CAlias() { delete aliasSlot; }

void CAlias::read(const JSNode* node)
{
    const JSNode* list = nullptr;
    const char* group = nullptr;
    const char* open = nullptr;
    const char* tab = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (isKey(c, "group"))
            replaceText(group, c);
        else if (isKey(c, "open"))
            replaceText(open, c);
        else if (isKey(c, "tab"))
            replaceText(tab, c);
        else if (isKey(c, "link") && c->kind == JSNode::JS_ARRAY) {
            for (const JSNode* l = firstChild(c); l; l = l->next) {
                // A link that cannot be read does not stop the reading. It marks the slot as
                // broken, and realize returns false for the whole alias later on.
                ContextLink link;
                if (readContextLink(l, link))
                    aliasSlot->addLink(link);
                else
                    aliasSlot->broken = true;
            }
        } else
            readCommonKey(c);
    }
    // The alias names the type by "open" and its service by "tab".
    if (open && tab)
        target(group, tab, open);
    // The three names are this method's own copies, so they are freed here whether or not both
    // open and tab were present to set a target.
    free(const_cast<char*>(group));
    free(const_cast<char*>(open));
    free(const_cast<char*>(tab));
    if (list)
        readSlotList(list);
}

CAlias& CAlias::target(const char* group, const char* serviceName, const char* typeTitle)
{
    aliasSlot->setTarget(group, serviceName, typeTitle);
    return *this;
}

bool CAlias::realize()
{
    if (!CType::realize())
        return false;
    // The links read the alias's own record.
    aliasSlot->realize(this);
    return !aliasSlot->broken;
}

void CAlias::release()
{
    aliasSlot->release();
    CType::release();
}

IWindow* CAlias::open(bool)
{
    aliasSlot->run(currentObject(), nullptr, nullptr);
    return nullptr;
}

CType* readAliasType(const JSNode* node)
{
    CAlias* type = new CAlias();
    type->read(node);
    return type;
}

CAlias& calias(const char* title)
{
    CAlias* type = new CAlias();
    type->setTitle(title);
    return *type;
}
