/*
 * Builds a device search from three record types: the query's own slots for the request, a map for
 * the result rows and a plain type for the status record. Descriptor nodes or chained builder
 * calls fill the three, realize gives them one path, and init then makes the live query from their
 * records and the result map's factory. Lookups and windows work on that live query, so they give
 * null until init has run and again after release.
 */
#include "gen/type/cquery.h"

#include "api/container/object_map.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_kind_support.h"
#include "gen/type/run_window_maker.h"

namespace {

// The naming keys of a query name its result rows.
bool namesResults(const JSNode* c)
{
    return isKey(c, "name") || isKey(c, "nameval") || isKey(c, "prefix") || isKey(c, "treeon") || isKey(c, "iconon");
}

} // namespace

// Slots go to the query itself until reply or status redirects them. The command and polling
// values here are the same fallbacks that readQueryKey passes for its number keys.
CQuery::CQuery()
    : results(new CMap), statuses(new CType), addTarget(this), nonpublic(false), ordered(false), autolimit(0),
      autoclose(false), autoscroll(false), startcmd(CMD_START), cancelcmd(CMD_CANCEL), getallcmd(NO_COMMAND),
      autorefresh(1000), refreshfilter(0)
{
}

// Stays in force for the later builder calls: in add(a).reply().add(b).status().add(c), a joins
// the request, b the result rows and c the status record. No builder points the target back at the
// query, so the request's slots must come first.
CQuery& CQuery::reply()
{
    addTarget = results;
    return *this;
}

CQuery& CQuery::status()
{
    addTarget = statuses;
    return *this;
}

CQuery& CQuery::path(uint32_t first, uint32_t second, uint32_t third)
{
    // Set on the query whatever the current target is; realize hands it to the other two types.
    setPath(first, second, third);
    return *this;
}

CQuery& CQuery::add(bool, Slot& slot) { return add(slot); }

CQuery& CQuery::add(SlotCondition& condition)
{
    // The qualified call binds to CType's own version, so it cannot be dispatched back into this
    // method when the target is the query itself. The other builders that test the target do it
    // for the same reason.
    if (addTarget == this)
        CType::add(condition);
    else
        addTarget->add(condition);
    return *this;
}

CQuery& CQuery::iconOn(const char* slotName)
{
    if (addTarget == this)
        CType::iconOn(slotName);
    else
        addTarget->iconOn(slotName);
    return *this;
}

CQuery& CQuery::icon(int iconIndex, unsigned int value)
{
    if (addTarget == this)
        CType::icon(iconIndex, value);
    else
        addTarget->icon(iconIndex, value);
    return *this;
}

CQuery& CQuery::icons(CIconList& list)
{
    addTarget->icons(list);
    return *this;
}

CQuery& CQuery::add(const SlotList& list)
{
    addTarget->add(list);
    return *this;
}

CQuery& CQuery::name(const char* text, const char* slotName, const char* prefix)
{
    if (addTarget == this)
        CType::name(text, slotName, prefix);
    else
        addTarget->name(text, slotName, prefix);
    return *this;
}

CQuery& CQuery::add(Slot& slot)
{
    if (addTarget == this)
        CType::add(slot);
    else
        addTarget->add(slot);
    return *this;
}

CQuery::~CQuery()
{
    // The query works with the factory of the result map, so it is shut down and let go while that
    // map still exists.
    if (query)
        query->shutdown();
    query = nullptr;
    delete results;
    delete statuses;
}

// Returns false for a key it does not know, which lets read offer the key to the common ones.
bool CQuery::readQueryKey(const JSNode* c)
{
    if (isKey(c, "autoclose"))
        autoclose = nonZeroFlag(c);
    else if (isKey(c, "autoscroll"))
        autoscroll = nonZeroFlag(c);
    else if (isKey(c, "autolimit"))
        autolimit = numberKey(c, 0);
    else if (isKey(c, "autorefresh"))
        autorefresh = numberKey(c, 1000);
    else if (isKey(c, "cancelcmd"))
        cancelcmd = numberKey(c, CMD_CANCEL);
    else if (isKey(c, "getallcmd"))
        getallcmd = numberKey(c, NO_COMMAND);
    else if (isKey(c, "nonpublic"))
        nonpublic = nonZeroFlag(c);
    else if (isKey(c, "ordered"))
        ordered = nonZeroFlag(c);
    else if (isKey(c, "refreshfilter"))
        refreshfilter = numberKey(c, 0);
    else if (isKey(c, "startcmd"))
        startcmd = numberKey(c, CMD_START);
    else
        return false;
    return true;
}

// "c" holds the result rows' slots, "status" the status record's and
// "request" the query's own.
void CQuery::read(const JSNode* node)
{
    const JSNode* list = nullptr;
    const JSNode* request = nullptr;
    const JSNode* statusList = nullptr;
    const JSNode* aliasNode = nullptr;
    const char* genericText = nullptr;
    const char* typeOnText = nullptr;
    // Slot lists, the generic pair and the alias are only remembered here and handled after the
    // loop, so their order in the node does not matter. If such a key is repeated, the last one
    // counts.
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (isKey(c, "request"))
            request = c;
        else if (isKey(c, "status"))
            statusList = c;
        else if (isKey(c, "alias"))
            aliasNode = c;
        else if (isKey(c, "generic"))
            genericText = c->kind == JSNode::JS_STRING ? c->value.text : nullptr;
        else if (isKey(c, "typeon"))
            typeOnText = c->kind == JSNode::JS_STRING ? c->value.text : nullptr;
        else if (namesResults(c))
            results->readCommonKey(c);
        else if (!readQueryKey(c))
            readCommonKey(c);
    }
    if (list)
        results->readSlotList(list);
    // The result map becomes generic only when both keys hold strings; one alone has no effect.
    if (genericText && typeOnText)
        results->generic(genericText, typeOnText);
    if (statusList)
        statuses->readSlotList(statusList);
    if (request)
        readSlotList(request);
    if (aliasNode && aliasNode->kind == JSNode::JS_STRING)
        alias(aliasNode->value.text);
}

bool CQuery::realize()
{
    defaultName(this);
    if (!CType::realize())
        return false;
    // Both types take the query's path before they are realized. If the result map fails, the
    // status type is not realized and the whole query reports false.
    results->setPath(getPath());
    statuses->setPath(getPath());
    return results->realize() && statuses->realize();
}

IObjectQuery* CQuery::createQuery()
{
    // Each call makes fresh request and status records and leaves the member query alone; init is
    // what keeps one.
    IObjectQuery* made = createObjectQuery(newRecord(), results->factory(), statuses->newRecord(), containerPath(this),
                                           ordered, autolimit);
    // NO_COMMAND is still passed on, but with a false flag beside it.
    made->setStartCommand(startcmd, startcmd != NO_COMMAND);
    made->setCancelCommand(cancelcmd, cancelcmd != NO_COMMAND);
    if (getallcmd != NO_COMMAND)
        made->setGetAllCommand(getallcmd, true);
    made->setPolling(autorefresh, refreshfilter);
    return made;
}

void CQuery::init()
{
    if (!query)
        query = createQuery();
}

void CQuery::release()
{
    CType::release();
    results->release();
    statuses->release();
    if (query)
        query->shutdown();
    // Clearing the reference lets a later init make a new query; the result and status types stay
    // until the destructor.
    query = nullptr;
}

IObject* CQuery::objectById(uint32_t id) { return query ? query->getResults()->findObject(id) : nullptr; }

IWindow* CQuery::open(bool flag)
{
    if (nonpublic)
        return nullptr;
    return createWindow(currentObject(), flag);
}

IWindow* CQuery::createWindow(IObject*, bool)
{
    // Both arguments are ignored: the window is made for the live query, and there is none before
    // init or when no query window maker is set.
    if (!query || !runWindowMaker().query)
        return nullptr;
    return runWindowMaker().query(this, query);
}

CQuery& cquery(const char* title)
{
    CQuery* type = new CQuery();
    type->setTitle(title);
    return *type;
}

CType* readQueryType(const JSNode* node)
{
    CQuery* type = new CQuery;
    type->read(node);
    return type;
}

void CQuery::attachToWindow(IWindow* window) { addOpenEntry(this, window); }
