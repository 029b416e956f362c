/*
 * Mirrors one device object through a holder. A type without a predicate gets its holder at init,
 * any other later, at update or when its object is asked for. The keys are handed to the holder as
 * it is made, so they must be set before then. release shuts the holder down and clears the update
 * mark, so the next session starts over.
 */
#include "gen/type/citem.h"

#include "foundation/predicate.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_kind_support.h"

CItem::CItem()
    : updated(false), autorefresh(0), refreshfilter(0), setcmd(NOT_GIVEN), getcmd(NOT_GIVEN), autostart(false),
      unregistered(false)
{
}

bool CItem::readItemKey(const JSNode* c)
{
    if (isKey(c, "autorefresh"))
        autorefresh = numberKey(c, 0);
    else if (isKey(c, "autostart"))
        autostart = nonZeroFlag(c);
    else if (isKey(c, "getcmd"))
        getcmd = numberKey(c, 0xFFFFFFFFu);
    else if (isKey(c, "refreshfilter"))
        refreshfilter = numberKey(c, 0);
    else if (isKey(c, "setcmd"))
        setcmd = numberKey(c, 0xFFFFFFFFu);
    else
        return false;
    return true;
}

void CItem::read(const JSNode* node)
{
    const JSNode* list = nullptr;
    // The common keys first, as a map reads them.
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (!readCommonKey(c))
            readItemKey(c);
    }
    // An item that only sets has nothing to fetch: no get command.
    if (setcmd != NOT_GIVEN && getcmd == NOT_GIVEN)
        getcmd = 0xFFFFFFFFu;
    if (list)
        readSlotList(list);
}

bool CItem::realize()
{
    defaultName(this);
    return CType::realize();
}

void CItem::makeHolder()
{
    // init, update and currentObject may all come here; the first call makes the holder and the
    // others keep it.
    if (holder)
        return;
    holder = createObjectHolder(newRecord(), containerPath(this), unregistered);
    if (autorefresh != 0)
        holder->setPolling(autorefresh, refreshfilter);
    // NOT_GIVEN leaves the holder's own command in place. With "setcmd" 5 and no "getcmd", read
    // has put 0xFFFFFFFF into getcmd, so both commands are set here.
    if (setcmd != NOT_GIVEN)
        holder->setSetCommand(setcmd, true);
    if (getcmd != NOT_GIVEN)
        holder->setGetCommand(getcmd, true);
    // This comes last so that it overrides a set command applied above.
    if (isReadOnlyType())
        holder->setSetCommand(0xFFFFFFFFu, false);
}

void CItem::init()
{
    if (!getPredicate())
        makeHolder();
}

void CItem::update()
{
    if (updated)
        return;
    // Marked before the predicate is tested, so a false result is not tried again here until
    // release clears the mark.
    updated = true;
    if (getPredicate() && !getPredicate()->test(nullptr))
        return;
    makeHolder();
    if (autostart)
        holder->subscribe();
}

void CItem::release()
{
    CType::release();
    if (holder)
        holder->shutdown();
    holder = nullptr;
    updated = false;
}

IObject* CItem::currentObject()
{
    if (!holder) {
        if (!getPredicate())
            return nullptr;
        makeHolder();
        // An update that found the predicate false made and subscribed nothing, so the
        // subscription is made up for here. If update has not run yet, it will subscribe the
        // holder itself.
        if (updated && autostart)
            holder->subscribe();
    }
    // Without "autostart" the holder starts following the device when its
    // object is first asked for; a subscribed holder stays as it is.
    if (!autostart)
        holder->subscribe();
    return holder->getObject();
}

IWindow* CItem::open(bool flag)
{
    // Tested anew at each opening, as the answer may have changed since update.
    if (getPredicate() && !getPredicate()->test(nullptr))
        return nullptr;
    return createWindow(currentObject(), flag);
}

CItem& CItem::path(uint32_t first, uint32_t second, uint32_t third)
{
    setPath(first, second, third);
    return *this;
}

CItem& citem(const char* title)
{
    CItem* type = new CItem();
    type->setTitle(title);
    return *type;
}

CType* readItemType(const JSNode* node)
{
    CItem* type = new CItem;
    type->read(node);
    return type;
}

void CItem::attachToWindow(IWindow* window) { addOpenEntry(this, window); }
