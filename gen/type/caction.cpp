/*
 * Describes a device command with two records: the type's own slots shape the input, and a second,
 * owned type shapes the reply. Reading or the builders fill the slots, realize prepares both types
 * and checks the uptime slot, and init makes the one action that createWindow and currentObject
 * then use. release shuts that action down and forgets it, so a later init makes a new one with
 * new records.
 */
#include "gen/type/caction.h"

#include <stdlib.h>
#include <string.h>

#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_kind_support.h"
#include "gen/type/run_window_maker.h"
#include "views/slot_ref.h"

CAction::CAction()
    : replies(new CType), addTarget(this), uptime(nullptr), uptimeSlot(nullptr), autorefresh(1000), startcmd(CMD_START),
      pollcmd(CMD_POLL), cancelcmd(CMD_CANCEL), autoclose(false), nonpublic(false)
{
}

CAction::~CAction()
{
    // Dropping the reference need not end an action that others still hold, so it is shut down
    // first. The replies go afterwards, because the action's reply record was made from them.
    if (action)
        action->shutdown();
    action = nullptr;
    delete replies;
    free(const_cast<char*>(uptime));
}

bool CAction::readActionKey(const JSNode* c)
{
    if (isKey(c, "autorefresh"))
        autorefresh = numberKey(c, 1000);
    else if (isKey(c, "autoclose"))
        autoclose = nonZeroFlag(c);
    else if (isKey(c, "cancelcmd"))
        cancelcmd = numberKey(c, CMD_CANCEL);
    else if (isKey(c, "nonpublic"))
        nonpublic = nonZeroFlag(c);
    else if (isKey(c, "pollcmd"))
        pollcmd = numberKey(c, CMD_POLL);
    else if (isKey(c, "startcmd"))
        startcmd = numberKey(c, CMD_START);
    else if (isKey(c, "uptime"))
        replaceText(uptime, c);
    else
        return false;
    return true;
}

// "c" holds the reply's slots, "request" the input's.
void CAction::read(const JSNode* node)
{
    // The slot lists and the alias are only noted in the loop and applied after it, so the other
    // keys have taken effect whatever their order in the node.
    const JSNode* list = nullptr;
    const JSNode* request = nullptr;
    const JSNode* aliasNode = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (isKey(c, "request"))
            request = c;
        else if (isKey(c, "alias"))
            aliasNode = c;
        else if (!readActionKey(c))
            readCommonKey(c);
    }
    if (list)
        replies->readSlotList(list);
    if (request)
        readSlotList(request);
    if (aliasNode && aliasNode->kind == JSNode::JS_STRING)
        alias(aliasNode->value.text);
}

bool CAction::realize()
{
    defaultName(this);
    if (!CType::realize())
        return false;
    // The reply type takes the action's path before its own realize, which can then already rely
    // on it.
    replies->setPath(getPath());
    if (!replies->realize())
        return false;
    if (uptime) {
        uptimeSlot = replies->slot(uptime);
        // The device's time is a u32: a slot of another value is refused
        // rather than written over.
        if (uptimeSlot && uptimeSlot->fieldKind() != SLOT_FIELD_U32)
            uptimeSlot = nullptr;
        // One refusal covers both cases: a name the reply lacks, and a slot of another kind that
        // was set to null above.
        if (!uptimeSlot)
            return refuseDescriptor(string("no u32 reply slot ") + uptime + " for the uptime of " +
                                        (getTitle() ? getTitle() : ""),
                                    "gen/type", __LINE__);
    }
    return true;
}

IObjectAction* CAction::createAction()
{
    IObjectAction* made = createObjectAction(newRecord(), replies->newRecord(), containerPath(this));
    made->setPollPeriod(autorefresh);
    made->setStartCommand(startcmd, true);
    made->setPollCommand(pollcmd, true);
    made->setCancelCommand(cancelcmd, true);
    return made;
}

void CAction::init()
{
    if (!action)
        action = createAction();
}

void CAction::release()
{
    CType::release();
    replies->release();
    if (action)
        action->shutdown();
    action = nullptr;
}

void CAction::stampUptime(IObject* record, uint32_t deviceTime)
{
    if (!uptimeSlot || !record)
        return;
    // The record must come from the reply type, since the offset belongs to that layout. realize
    // kept the slot only if it is a u32, so four bytes fit.
    uint8_t* at = static_cast<GenericObject*>(record)->bytes() + uptimeSlot->offset;
    memcpy(at, &deviceTime, sizeof deviceTime);
}

IWindow* CAction::open(bool flag)
{
    // nonpublic stops open only; createWindow does not look at it and still makes a window when
    // called directly.
    if (nonpublic)
        return nullptr;
    return createWindow(currentObject(), flag);
}

IWindow* CAction::createWindow(IObject*, bool)
{
    // The object argument is not used: the action already carries its input record.
    if (!action || !runWindowMaker().action)
        return nullptr;
    return runWindowMaker().action(this, action);
}

CAction& CAction::path(uint32_t first, uint32_t second, uint32_t third)
{
    setPath(first, second, third);
    return *this;
}

CAction& CAction::reply()
{
    // Nothing switches back to the input, so its slots come first:
    // caction("x").add(a).reply().add(b) puts a in the input and b in the reply.
    addTarget = replies;
    return *this;
}

CAction& CAction::add(Slot& slot)
{
    // The qualified call is needed: a plain add(slot) would choose this same method again and
    // never end.
    if (addTarget == this)
        CType::add(slot);
    else
        addTarget->add(slot);
    return *this;
}

CAction& CAction::add(bool, Slot& slot) { return add(slot); }

CAction& CAction::add(const SlotList& list)
{
    addTarget->add(list);
    return *this;
}

CAction& CAction::add(SlotCondition& condition)
{
    if (addTarget == this)
        CType::add(condition);
    else
        addTarget->add(condition);
    return *this;
}

CAction& caction(const char* title)
{
    CAction* type = new CAction();
    type->setTitle(title);
    return *type;
}

CType* readActionType(const JSNode* node)
{
    CAction* type = new CAction;
    type->read(node);
    return type;
}

void CAction::attachToWindow(IWindow* window) { addOpenEntry(this, window); }
