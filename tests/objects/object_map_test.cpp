// Object maps against the in-process device through the real handler and
// looper: loads, notifications, listeners, edits, lookups and shutdown.
#include "tests/objects/map_fixture.h"

#include <algorithm>

#include "api/connection/looper.h"
#include "api/container/container_registry.h"
#include "kwt/table/row_info.h"
#include "kwt/table/table_model.h"
#include "views/form_enums.h"

namespace {

// Handlers in the looper's table now, the session's global one (made at
// its first use, a map's policies request) always among them.
uint32_t registeredHandlers()
{
    // Creating the global handler before counting keeps the baseline steady. If it were made
    // between two counts, the second would be one higher with no map having taken a handler.
    getGlobalHandler();
    const Looper* looper = static_cast<Looper*>(getLooper()->cast(ILooper::CLASS_ID));
    const vector<IHandler*>& handlers = looper->getHandlers();
    uint32_t n = 0;
    // The table can hold null slots, so its size is not the number of live handlers; only the
    // entries that are set count.
    for (uint32_t i = 0; i < handlers.size(); ++i)
        n += handlers[i] ? 1 : 0;
    return n;
}

// Runs the same load twice, once with pages continued by an id and once by a cookie. Each round
// makes its own table and map and shuts the map down at the end, so the second round starts from
// an empty map.
TEST_F(MapTest, DeviceSeesTheRouteAndLoadsInPagesByIdAndByCookie)
{
    for (bool cookie : {false, true}) {
        SCOPED_TRACE(cookie ? "cookie" : "page id");
        device->tables.make(devicePath(), false);
        fill(120);
        // 120 objects in pages of 50 come as 50, 50 and 20. The first two pages reach the bulk
        // size and give one reset each; the last stays below it and gives 20 single events.
        table().pageSize = 50;
        table().cookiePaging = cookie;
        makeMap();
        // The limit lies well above the 120 objects, so it travels with the request without being
        // hit, and the whole table still loads.
        map->setMaxObjects(500, string("too many"));
        recorder->clear();
        map->addListener(recorder.get());
        map->subscribe(true);
        device->pump();
        EXPECT_EQ(120u, map->size());
        EXPECT_EQ(120u, map->objectCountKnown());
        EXPECT_FALSE(map->isLoading());
        EXPECT_EQ(2u, recorder->count(MAP_RESET)) << "one reset per page of 50 or more";
        EXPECT_EQ(20u, recorder->count(MAP_ADDED)) << "events per object on the last page of 20";
        std::vector<nv::message> pages = device->sentOf(CMD_GETALL);
        ASSERT_GE(pages.size(), 3u);
        // The page requests are counted from the end, because the request for the default object
        // is also a CMD_GETALL and may come before them. The last three are the pages of this
        // load.
        size_t firstPage = pages.size() - 3;
        EXPECT_TRUE(pages[firstPage].hasU32(nv::FIELD_U32 | STD_MAXOBJS));
        for (size_t i = firstPage + 1; i < pages.size(); ++i) {
            EXPECT_FALSE(pages[i].hasU32(nv::FIELD_U32 | STD_MAXOBJS)) << "only on page 1";
            // The two ways of continuing exclude each other: a follow-up request carries the page
            // id or the cookie, never both and never neither.
            EXPECT_EQ(!cookie, pages[i].hasU32(nv::FIELD_U32 | STD_GETALLID));
            EXPECT_EQ(cookie, pages[i].hasField(nv::FIELD_MESSAGE | STD_GETALL_COOKIE));
        }
        Item* item = static_cast<Item*>(map->findObject(7));
        ASSERT_NE(nullptr, item);
        EXPECT_STREQ("item7", item->name.c_str());
        EXPECT_EQ(map.get(), item->getOwner());
        map->removeListener(recorder.get());
        map->shutdown();
        map = nullptr;
        device->sent.clear();
    }
}

TEST_F(MapTest, TheMapKeepsItsOwnCopyOfThePathItWasMadeWith)
{
    device->tables.make(devicePath(), false);
    fill(3);
    // The caller's array is reused for another path and then freed before
    // the map loads: the map must still address the path it was made with.
    uint32_t* given = new uint32_t[3]{path[0], path[1], PATH_END};
    map = createObjectMap(makeItem, given, true, 0x80);
    given[0] = 77;
    given[1] = 78;
    delete[] given;
    map->subscribe(true);
    device->pump();
    EXPECT_EQ(3u, map->size()) << "loaded from the table at the path it was made with";
    // The kept path ends with PATH_END like the one given, so the three values compared are two
    // ids and the terminator.
    const uint32_t* kept = map->getPath();
    EXPECT_EQ((std::vector<uint32_t>{path[0], path[1], PATH_END}), std::vector<uint32_t>(kept, kept + 3));
    // A separate array at another address, so the registry can find the map only by comparing the
    // ids and not the pointer.
    uint32_t lookup[3] = {path[0], path[1], PATH_END};
    EXPECT_EQ(map.get(), getObjectMap(lookup)) << "found by the path's value";
    map->shutdown();
    map = nullptr;

    // A path longer than six ids keeps its first six.
    uint32_t* longPath = new uint32_t[9]{1, 2, 3, 4, 5, 6, 7, 8, PATH_END};
    // Eight ids go in, and the map's copy is 1 to 6 followed by PATH_END. That is why seven values
    // are compared below: six ids and the terminator that must still close a shortened path.
    map = createObjectMap(makeItem, longPath, true, 0x80);
    delete[] longPath;
    kept = map->getPath();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6, PATH_END}), std::vector<uint32_t>(kept, kept + 7));
    map->shutdown();
    map = nullptr;
}

// A session makes hundreds of maps that send nothing until a window shows
// them: a map takes its handler at its first message, which then hears the
// replies, and gives it back at its shutdown.
TEST_F(MapTest, AMapTakesItsHandlerAtItsFirstMessage)
{
    device->tables.make(devicePath(), false);
    fill(3);
    const uint32_t before = registeredHandlers();
    makeMap();
    EXPECT_EQ(before, registeredHandlers());
    // Shutting down a map that never sent anything must work without a handler to give back.
    map->shutdown();
    map = nullptr;

    // The second map subscribes, which sends its first message, so the count goes up by exactly
    // one before any reply has come. It must fall back to the starting count at the shutdown, not
    // when the reference is dropped.
    makeMap();
    map->subscribe(true);
    EXPECT_EQ(before + 1, registeredHandlers());
    device->pump();
    EXPECT_EQ(3u, map->size());
    EXPECT_TRUE(map->isSubscribed());
    map->shutdown();
    EXPECT_EQ(before, registeredHandlers());
    map = nullptr;
}

// Loads, subscriptions, listeners and failed loads keep a map small; the
// first seldom use makes its side record, and the map still answers it.
TEST_F(MapTest, OnlyASeldomUseMakesTheMapsSideRecord)
{
    device->tables.make(devicePath(), false);
    fill(3);
    Reference<MapEventRecorder> heard(new MapEventRecorder());
    // One signature for all the uses lets them stand in a table. The lambdas capture nothing,
    // which is what allows them to convert to plain function pointers, so the map and the listener
    // have to come in as arguments.
    typedef void (*Use)(ObjectMap*, EventListener*);
    const Use uses[] = {
        [](ObjectMap* m, EventListener*) { m->setMaxObjects(2, string("Too many")); },
        [](ObjectMap* m, EventListener*) { m->watchObject(m->findObject(1)); },
        [](ObjectMap* m, EventListener* l) { m->addErrorListener(l); },
        [](ObjectMap* m, EventListener* l) { m->addLoadEndListener(l); },
    };
    // Each use gets a map of its own. On a shared map the first use would already have made the
    // side record, and the later ones would prove nothing.
    for (Use use : uses) {
        makeMap();
        map->subscribe(true);
        device->pump();
        ASSERT_EQ(3u, map->size());
        use(map.get(), heard.get());
        EXPECT_TRUE(map->keepsSeldomState());
        // Reloading after the side record exists shows that the map still loads normally with it.
        map->reload();
        device->pump();
        EXPECT_EQ(3u, map->size());
        map->shutdown();
        map = nullptr;
    }

    // The counterpart: a listener, a subscription, two loads, an empty filter list and a failed
    // load are all ordinary uses, and after the whole series the map must still have no side
    // record.
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    map->reload();
    device->pump();
    map->setFilters(vector<FilterPredicate*>());
    EXPECT_EQ(3u, map->size());
    // From here the device answers each load with an error. The map has to keep the error text and
    // announce one reset, both without making the side record.
    device->rules[CMD_GETALL].status = 2;
    device->rules[CMD_GETALL].errorNumber = ERROR_NOTALLOWED;
    recorder->clear();
    map->reload();
    device->pump();
    EXPECT_EQ(1u, recorder->count(MAP_RESET));
    EXPECT_STREQ("ERROR: not permitted", map->getErrorText().c_str());
    EXPECT_FALSE(map->keepsSeldomState());
}

// Checks the border between single events and a reset from both sides, and a page holding an
// object that cannot be indexed.
TEST_F(MapTest, PerObjectEventsBelowTheBulkThresholdAndOneResetAtIt)
{
    struct Case {
        uint32_t objects;
        bool lastWithoutId;
        uint32_t added, resets;
    };
    // 49 objects give 49 added events and no reset, while 50 give one reset and no added event.
    // With three objects of which the last lacks its id, the two good ones are still announced
    // singly and one reset comes as well.
    const Case cases[] = {{49, false, 49, 0}, {50, false, 0, 1}, {3, true, 2, 1}};
    for (const Case& c : cases) {
        device->tables.make(devicePath(), false);
        fill(c.objects);
        if (c.lastWithoutId)
            table().objects.back().removeU32(nv::FIELD_U32 | STD_ID);
        makeMap();
        recorder->clear();
        map->addListener(recorder.get());
        map->subscribe(true);
        device->pump();
        EXPECT_EQ(c.added, recorder->count(MAP_ADDED)) << c.objects;
        EXPECT_EQ(c.resets, recorder->count(MAP_RESET)) << c.objects;
        // In the case of 49, the first 48 events say that more follow and the last one does not,
        // so a listener can put off its work until the batch ends.
        if (c.added == 49) {
            for (size_t i = 0; i + 1 < recorder->events.size(); ++i)
                EXPECT_TRUE(recorder->events[i].more);
            EXPECT_FALSE(recorder->events.back().more);
        }
        // The owner is compared as the address of the map's IObjectOwner base. With several base
        // classes that address can differ from the map's own, so the cast to the base must come
        // before the one to void.
        for (const SeenEvent& e : recorder->events)
            EXPECT_EQ(static_cast<const void*>(static_cast<IObjectOwner*>(map.get())), e.owner);
        map->removeListener(recorder.get());
        map->shutdown();
        map = nullptr;
    }
}

// Gives the ids from first to last with both ends included, so idRange(1, 50) holds 50 ids, just
// one full page in the test below.
std::vector<uint32_t> idRange(uint32_t first, uint32_t last)
{
    std::vector<uint32_t> ids;
    for (uint32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// A table host that ignores whatever it is told. The test reads the rows straight from the model,
// so nothing needs to be drawn or laid out.
struct QuietRows : ITableHost {
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};

// A large page ends in one reset; it names the page's objects when each
// arrived new and last in display order, so that a table appends their rows.
// A table following the map ends with the rows a reload gives.
TEST_F(MapTest, ResetsOfLargePagesNameTheObjectsTheyAppended)
{
    // Each case tells how the device lists the objects and which ids each reset should name, in
    // the order the resets arrive. The last page of 20 gives no reset and so never appears in the
    // list.
    struct Case {
        const char* what;
        bool ordered;
        bool firstPageLast; // the device lists ids 51-100 before 1-50
        bool reloadToo;
        std::vector<std::vector<uint32_t>> named; // per reset; empty: a plain reset
    };
    const std::vector<uint32_t> low = idRange(1, 50), high = idRange(51, 100);
    // When ids 51-100 come first, a map in id order must put 1-50 in front of rows it already
    // shows, so the second reset names nothing. A map in the device's order puts them at the end
    // and can name them. On a reload the objects are already held, so both resets are plain.
    const Case cases[] = {
        {"in id order", false, false, false, {low, high}},
        {"in the device's order", true, false, false, {low, high}},
        {"lower ids after higher ones", false, true, false, {high, {}}},
        {"the device's order, lower ids last", true, true, false, {high, low}},
        {"a reload of held objects", false, false, true, {low, high, {}, {}}},
        {"a reload in the device's order", true, false, true, {low, high, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device->tables.make(devicePath(), false);
        fill(120);
        table().pageSize = 50;
        if (c.firstPageLast) {
            std::vector<nv::message>& objs = table().objects;
            // Swaps the first two blocks of 50 and leaves ids 101-120 last, so the device's pages
            // hold 51-100, then 1-50, then the rest.
            std::rotate(objs.begin(), objs.begin() + 50, objs.begin() + 100);
        }
        Reference<OrderedObjectMap> ordered;
        if (c.ordered) {
            // The device's table must be marked as ordered before the map loads from it.
            table().ordered = true;
            ordered = createOrderedObjectMap(makeItem, path, true, true, 0x80);
            map = ordered.get();
        } else {
            makeMap();
        }
        QuietRows host;
        TableModel rows(true, &host);
        // The model is attached while the map is still empty, so its rows come from following the
        // events and not from reading a finished map.
        rows.setSource(static_cast<IGenericMap*>(map.get()));
        rows.attach();
        recorder->clear();
        map->addListener(recorder.get());
        map->subscribe(true);
        device->pump();
        if (c.reloadToo) {
            map->reload();
            device->pump();
        }
        std::vector<std::vector<uint32_t>> named;
        for (const SeenEvent& e : recorder->events) {
            if (e.kind != MAP_RESET)
                continue;
            // A reset that claims to name appended objects must name at least one, and a plain
            // reset must name none.
            EXPECT_EQ(e.namesAppended, !e.appended.empty());
            named.push_back(e.appended);
        }
        EXPECT_EQ(c.named, named);

        // The map's display order is the reference. Each row must agree with it in id, in object
        // and in the search from id back to row, so a row appended in the wrong place or twice
        // shows up here.
        vector<uint32_t> order;
        map->collectDisplayIds(order);
        ASSERT_EQ(120u, order.size());
        ASSERT_EQ(120u, rows.rowCount());
        for (uint32_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i], rows.row(i).id) << "row " << i;
            ASSERT_EQ(map->findObject(order[i]), rows.row(i).object) << "row " << i;
            ASSERT_EQ(i, rows.findRow(order[i]));
        }
        // The model lets go of the map before the shutdown, and both references to the map are
        // dropped only after the pump has delivered what was still under way.
        rows.detach();
        rows.setSource(nullptr);
        map->removeListener(recorder.get());
        map->shutdown();
        device->pump();
        map = nullptr;
        ordered = nullptr;
    }
}

// Loads four objects, then takes one away behind the map's back and reloads, then lets a load
// fail. The two endings differ: a complete load announces each missing object, a failed one
// empties the map with a single reset.
TEST_F(MapTest, UnconfirmedObjectsGoAfterACompleteLoadAndSilentlyAfterAFailedOne)
{
    fill(4);
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    ASSERT_EQ(4u, map->size());
    // The reference keeps the object alive after the map drops it, so that its lost id can still
    // be checked.
    Reference<IObject> gone(map->findObject(2));
    // Index 1 holds id 2. Erasing it straight from the table sends no notification, so only the
    // reload can tell the map that the object is gone.
    table().objects.erase(table().objects.begin() + 1);
    recorder->clear();
    map->reload();
    device->pump();
    EXPECT_EQ(3u, map->size());
    EXPECT_EQ(1u, recorder->count(MAP_REMOVED));
    EXPECT_FALSE(gone->hasID());

    device->rules[CMD_GETALL].status = 2;
    device->rules[CMD_GETALL].errorNumber = ERROR_NOTALLOWED;
    recorder->clear();
    map->reload();
    device->pump();
    EXPECT_EQ(0u, map->size());
    EXPECT_EQ(0u, recorder->count(MAP_REMOVED)) << "dropped without per-object events";
    EXPECT_EQ(1u, recorder->count(MAP_RESET));
    EXPECT_STREQ("ERROR: not permitted", map->getErrorText().c_str());

    // For this error the map shows the text given with setMaxObjects instead of a text made from
    // the error itself.
    device->rules[CMD_GETALL].errorNumber = ERROR_TOOMUCH;
    map->setMaxObjects(2, string("Too many objects"));
    map->startGetAll(0);
    device->pump();
    EXPECT_STREQ("Too many objects", map->getErrorText().c_str());
}

// Shows that the map gives up after some restarts when no continued page can be served, and that
// it then stops loading and leaves an error text.
TEST_F(MapTest, ForgottenPagesRestartTheLoadOnlyAFewTimes)
{
    fill(10);
    table().pageSize = 4;
    device->rules[CMD_GETALL];
    makeMap();
    map->subscribe(true);
    // The device forgets every page: the map restarts, but not for ever.
    table().pages.clear();
    device->rules.clear();
    peer::Table& t = table();
    int answered = 0;
    // The requests are answered by hand, one at a time, so that the table's pages can be wiped
    // before each answer. The bound of 100 turns an endless chain of restarts into a failed check
    // instead of a test that hangs.
    while (!device->waiting.empty() && answered < 100) {
        t.pages.clear();
        std::vector<nv::message> out;
        nv::message request = device->waiting.front();
        device->waiting.pop_front();
        // Only a follow-up request carries a page id. It is changed to one that the wiped table
        // does not have, while the first request of each restart goes through unchanged.
        if (request.hasU32(nv::FIELD_U32 | STD_GETALLID))
            request.setU32(nv::FIELD_U32 | STD_GETALLID, 999);
        device->tables.handle(request, device->rules, out);
        device->deliver(out);
        ++answered;
    }
    EXPECT_LT(answered, 100);
    EXPECT_FALSE(map->isLoading());
    EXPECT_FALSE(map->getErrorText().empty());
}

// Follows the credit through two large batches, then checks one small batch holding an add, a
// change and a removal, and last an empty notification.
TEST_F(MapTest, NotificationsAddChangeRemoveAndRefillTheCredit)
{
    fill(3);
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    recorder->clear();

    // 300 and 201 notified objects: the map asks for 501 more.
    std::vector<nv::message> out;
    device->tables.storm(devicePath(), 300, out);
    device->tables.storm(devicePath(), 201, out);
    device->deliver(out);
    EXPECT_EQ(2u, recorder->count(MAP_RESET)) << "quiet batches: one reset each";
    EXPECT_EQ(0u, recorder->count(MAP_CHANGED));
    // A single refill goes out for both batches. A credit of 1000 falls to 700 after the first
    // 300, which asks for nothing yet, and to 499 after the next 201; asking for 501 brings it
    // back to 1000.
    std::vector<nv::message> refills = device->sentOf(0xfe0017);
    ASSERT_EQ(1u, refills.size());
    EXPECT_EQ(501u, refills[0].getU32(nv::FIELD_U32 | 0xff0012, 0));
    EXPECT_EQ(1000u, map->getCredit());
    device->pump();

    out.clear();
    recorder->clear();
    // The three edits are gathered in one batch and must be announced singly and in the order in
    // which they were made. The event's index carries the object's id.
    uint32_t id = device->tables.add(devicePath(), itemMessage("new", 9), out);
    device->tables.change(devicePath(), 1, itemMessage("renamed", 1), out);
    device->tables.remove(devicePath(), 2, out);
    device->deliver(out);
    ASSERT_EQ(3u, recorder->events.size());
    EXPECT_EQ(MAP_ADDED, recorder->events[0].kind);
    EXPECT_EQ(id, recorder->events[0].index);
    EXPECT_EQ(MAP_CHANGED, recorder->events[1].kind);
    EXPECT_EQ(MAP_REMOVED, recorder->events[2].kind);
    EXPECT_STREQ("renamed", static_cast<Item*>(map->findObject(1))->name.c_str());
    EXPECT_EQ(nullptr, map->findObject(2));

    // An empty notification reloads.
    size_t loads = device->sentOf(CMD_GETALL).size();
    out.clear();
    device->tables.notifyEmpty(devicePath(), out);
    device->deliver(out);
    // The request is already counted before any pump, so the reload goes out while the
    // notification is being handled.
    EXPECT_EQ(loads + 1, device->sentOf(CMD_GETALL).size());
}

// The arrival of the policies is what starts the first load, so an error in their place must count
// as an arrival too. Otherwise a device without that command would leave the map empty and never
// ready.
TEST_F(MapTest, PoliciesErrorStillLoads)
{
    fill(2);
    device->rules[CMD_GETPOLICIES].status = 2;
    device->rules[CMD_GETPOLICIES].errorNumber = ERROR_NOTIMP;
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    EXPECT_TRUE(map->isReady());
    EXPECT_EQ(2u, map->size());
}

// Removes another listener from the map at the first event it hears and only counts after that.
// Without another listener set it is a plain counter. Both pointers are borrowed, so the test must
// keep the map and the other listener alive.
class Remover : public EventListener {
public:
    ObjectMap* map = nullptr;
    EventListener* other = nullptr;
    int heard = 0;
    void onEvent(IEvent*) override
    {
        if (heard++ == 0 && other)
            map->removeListener(other);
    }
};

// The first listener is added first and so is told first. By the time the second one's turn comes
// it is no longer registered and must be passed over. A holder behaves differently: there, a
// listener removed on the way still hears the change being told.
TEST_F(MapTest, ListenersRemovedDuringDispatchHearNothingMore)
{
    fill(1);
    makeMap();
    Reference<Remover> first(new Remover());
    Reference<Remover> second(new Remover());
    first->map = map;
    first->other = second;
    map->addListener(first.get());
    map->addListener(second.get());
    map->subscribe(true);
    device->pump();
    EXPECT_EQ(1, first->heard);
    EXPECT_EQ(0, second->heard) << "removed during the dispatch before its turn";
}

// Removing, enabling or disabling many rows sends one edit per row: when
// they fail together, one reload follows, not one per failure.
TEST_F(MapTest, FailuresOfEditsSentTogetherStartOneReload)
{
    struct Case {
        const char* what;
        uint32_t command;
        bool remove;
    };
    // The same sequence runs for both kinds of edit, with the failing rule set on the command that
    // the edit sends.
    const Case cases[] = {{"removes", CMD_REMOVEOBJ, true}, {"changes", CMD_SETOBJ, false}};
    for (const Case& c : cases) {
        fill(6);
        makeMap();
        map->subscribe(true);
        device->pump();
        ASSERT_EQ(6u, map->count()) << c.what;
        device->rules[c.command].status = 2;
        device->rules[c.command].errorNumber = ERROR_NOTALLOWED;
        const size_t loads = device->sentOf(CMD_GETALL).size();
        // The error list goes on growing from one case to the next, so each case measures from its
        // own start.
        const size_t told = errors().size();
        // The ids are copied out first, so the loop does not walk the map while the edits are
        // being made.
        vector<uint32_t> ids;
        map->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i) {
            if (c.remove)
                map->removeObject(map->findObject(ids[i]), nullptr);
            else
                map->commitChanges(map->findObject(ids[i]), nullptr);
        }
        // One pump may not be enough, since the replies that fail make the map send a reload.
        // Pumping goes on until nothing is handled any more.
        while (device->pump() > 0) {
        }
        // Six failed edits give six error messages but a single further load. The map still counts
        // six objects, because the device refused the edits and the reload brought the same
        // objects back.
        EXPECT_EQ(told + 6, errors().size()) << c.what << ": each failure is still told";
        EXPECT_EQ(loads + 1, device->sentOf(CMD_GETALL).size()) << c.what;
        EXPECT_EQ(6u, map->count()) << c.what;
        // A later failure, after that reload ended, reloads again.
        map->removeObject(map->findObject(ids[0]), nullptr);
        // Just one of these two edits meets the failing rule: the remove in the first case, the
        // commit in the second. Each case therefore ends with one more reload, two above the
        // starting count.
        map->commitChanges(map->findObject(ids[0]), nullptr);
        while (device->pump() > 0) {
        }
        EXPECT_EQ(loads + 2, device->sentOf(CMD_GETALL).size()) << c.what;
        device->rules.clear();
        map->shutdown();
        map = nullptr;
        // The table is emptied so that the next case's six objects are the only ones there.
        table().objects.clear();
    }
}

// Goes through the outcomes of an edit one after another on the same map, so later steps rely on
// the objects and rules that earlier ones left. A ResultRecorder holds one entry per reported
// result, where true means failed.
TEST_F(MapTest, EditsAndTheirResults)
{
    fill(2);
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();

    // Two commits of a new object while its add is in flight: one add, then
    // one set for the queued commit.
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    fresh->name = "third";
    Reference<ResultRecorder> first(new ResultRecorder()), second(new ResultRecorder());
    // Both commits come before the pump. The second cannot be a set yet, because the object has no
    // id until the add is answered, and a second add would create a duplicate on the device.
    map->commitObject(fresh, first);
    map->commitObject(fresh, second);
    device->pump();
    EXPECT_EQ(1u, device->sentOf(CMD_ADDOBJ).size());
    EXPECT_EQ(1u, device->sentOf(CMD_SETOBJ).size());
    EXPECT_EQ(std::vector<bool>{false}, first->failed);
    EXPECT_EQ(std::vector<bool>{false}, second->failed);
    EXPECT_TRUE(fresh->hasID());
    // The object that was committed is itself the one held under the new id, not a copy made from
    // the reply.
    EXPECT_EQ(fresh.get(), map->findObject(fresh->getID()));

    // A dynamic object is never sent.
    Item* held = static_cast<Item*>(map->findObject(1));
    held->dynamic = 1;
    Reference<ResultRecorder> dyn(new ResultRecorder());
    map->commitChanges(held, dyn);
    // Checked without a pump: the failure is reported during the call, and no request is left
    // waiting.
    EXPECT_EQ(std::vector<bool>{true}, dyn->failed);
    EXPECT_TRUE(device->waiting.empty());

    // A set that fails: the error box, a failed result and a reload.
    held->dynamic = 0;
    device->rules[CMD_SETOBJ].status = 2;
    device->rules[CMD_SETOBJ].errorNumber = ERROR_EXISTS;
    size_t loads = device->sentOf(CMD_GETALL).size();
    Reference<ResultRecorder> setFails(new ResultRecorder());
    // The commit now goes out, since the object is no longer dynamic, and it is the device that
    // refuses it. The error text is put together from the object's name and the device's error.
    map->commitChanges(held, setFails);
    device->pump();
    EXPECT_EQ(std::vector<bool>{true}, setFails->failed);
    ASSERT_EQ(1u, errors().size());
    EXPECT_EQ("Couldn't change item1 - object already exists (7)", errors()[0]);
    EXPECT_GT(device->sentOf(CMD_GETALL).size(), loads);

    // A remove answered ERROR_UNKNOWNID is not a failure; one without id
    // sends nothing and fails.
    device->rules[CMD_REMOVEOBJ].status = 2;
    device->rules[CMD_REMOVEOBJ].errorNumber = ERROR_UNKNOWNID;
    Reference<ResultRecorder> removed(new ResultRecorder());
    // The device says it does not know the id, so the object is already gone and the remove has
    // reached its goal. The result is therefore a success.
    map->removeObject(map->findObject(2), removed);
    device->pump();
    EXPECT_EQ(std::vector<bool>{false}, removed->failed);
    Reference<Item> loose(new Item());
    Reference<ResultRecorder> noId(new ResultRecorder());
    size_t removes = device->sentOf(CMD_REMOVEOBJ).size();
    // An object that never got an id cannot be named to the device, so the map reports the failure
    // at once.
    map->removeObject(loose, noId);
    EXPECT_EQ(removes, device->sentOf(CMD_REMOVEOBJ).size());
    EXPECT_EQ(std::vector<bool>{true}, noId->failed);

    // Without set or add commands nothing is sent and the commit fails.
    map->setCommand(CommandPolicies::SET, NO_COMMAND, false);
    map->setCommand(CommandPolicies::ADD, NO_COMMAND, false);
    size_t sent = device->sent.size();
    Reference<ResultRecorder> noSet(new ResultRecorder()), noAdd(new ResultRecorder());
    // The object's id decides the command: object 1 has one and would need a set, the newly
    // created one has none and would need an add. With both commands taken away, both commits fail
    // during the call.
    map->commitObject(map->findObject(1), noSet);
    Reference<Item> another(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    map->commitObject(another, noAdd);
    EXPECT_EQ(sent, device->sent.size());
    EXPECT_EQ(std::vector<bool>{true}, noSet->failed);
    EXPECT_EQ(std::vector<bool>{true}, noAdd->failed);
}

// Here the device tells of the new object before it answers the add, so the map has to merge two
// objects that stand for the same id.
TEST_F(MapTest, ANewObjectNotifiedBeforeItsAddReply)
{
    fill(1);
    table().notifyAddFirst = true;
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    recorder->clear();
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    fresh->name = "early";
    map->commitObject(fresh, nullptr);
    device->pump();
    // The notification made an object first; the reply puts the added one
    // in its place.
    ASSERT_EQ(3u, recorder->events.size());
    // The notification adds an object of its own, the reply takes that one out and puts the
    // committed object in. Listeners hear added, removed and added, and the map ends with two
    // objects, not three.
    EXPECT_EQ(MAP_ADDED, recorder->events[0].kind);
    EXPECT_EQ(MAP_REMOVED, recorder->events[1].kind);
    EXPECT_EQ(MAP_ADDED, recorder->events[2].kind);
    EXPECT_EQ(fresh.get(), map->findObject(fresh->getID()));
    EXPECT_EQ(2u, map->size());
}

TEST_F(MapTest, AnAddReplyWithoutIdReloadsInsteadOfIndexingNoId)
{
    fill(1);
    makeMap();
    map->subscribe(true);
    device->pump();
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    map->commitObject(fresh, nullptr);
    // The request is taken from the queue and answered by hand, which gives the chance to alter
    // the reply before the map sees it.
    nv::message request = device->waiting.front();
    device->waiting.pop_front();
    std::vector<nv::message> out;
    device->tables.handle(request, device->rules, out);
    // The first message in the answer is the reply to the add. The device's table has the new
    // object by then, so only the map lacks its id, and a reload can still find it.
    out[0].removeU32(nv::FIELD_U32 | STD_ID);
    device->deliver(out);
    // Indexing the object under the value that means no id would let later searches find it by
    // mistake.
    EXPECT_EQ(nullptr, map->findObject(NO_OBJECT_ID));
    device->pump();
    EXPECT_EQ(2u, map->size()) << "the reload brought the new object in";
}

// Keeps count of the answers as well as the last object. The count is needed because a null object
// can mean that nothing has been answered yet or that the answer was null. The object is only
// borrowed.
class Consumer : public IObjectConsumer {
public:
    void objectFound(IObject* object) override
    {
        calls++;
        found = object;
    }
    int calls = 0;
    IObject* found = nullptr;
};

// Shows the three ways a lookup ends: answered after a request, answered during the call when the
// object is held, and answered with null when the device stays silent for 5000 ms.
TEST_F(MapTest, LookupsAtOnceAfterARequestOrNullAfterTheTimeOut)
{
    fill(3);
    makeMap();
    Reference<Consumer> c(new Consumer());
    lookupObject(map->getProviderName(), string(), 2, c);
    EXPECT_EQ(0, c->calls);
    device->pump();
    EXPECT_EQ(1, c->calls);
    ASSERT_NE(nullptr, c->found);
    EXPECT_EQ(2u, c->found->getID());

    Reference<Consumer> again(new Consumer());
    size_t requests = device->sent.size();
    map->lookup(string(), 2, again);
    EXPECT_EQ(1, again->calls) << "held: at once, no request";
    EXPECT_EQ(requests, device->sent.size());

    Reference<Consumer> late(new Consumer());
    // The device takes the request but never answers it, so only the timer can end this lookup.
    device->rules[CMD_GETOBJ].mute = true;
    map->lookup(string(), 7, late);
    device->pump();
    EXPECT_EQ(0, late->calls);
    // The return value shows that just one timer of that length was running, the one belonging to
    // this lookup.
    EXPECT_EQ(1, host.fireAll(5000));
    EXPECT_EQ(1, late->calls);
    EXPECT_EQ(nullptr, late->found);
}

// A made name is the prefix with a number, at most 19 characters in all. The prefix is cut to make
// room for the number.
TEST_F(MapTest, UniqueNames)
{
    makeMap();
    struct Case {
        std::vector<const char*> held;
        const char* prefix;
        const char* expected;
    };
    // With 1, 2 and 4 taken, the lowest free number is 3, and etherX counts for nothing. The
    // 23-letter prefix is cut to 18 letters plus a digit, giving 19. When all nine digits are
    // taken after 18 letters, the prefix gives up one more letter and counting starts again at 1.
    const Case cases[] = {
        {{"ether1", "ether2", "ether4", "etherX"}, "ether", "ether3"},
        {{}, "ether", "ether1"},
        {{"abcdefghijklmnopqr1"}, "abcdefghijklmnopqrstuvw", "abcdefghijklmnopqr2"},
        {{"abcdefghijklmnopqr1", "abcdefghijklmnopqr2", "abcdefghijklmnopqr3", "abcdefghijklmnopqr4",
          "abcdefghijklmnopqr5", "abcdefghijklmnopqr6", "abcdefghijklmnopqr7", "abcdefghijklmnopqr8",
          "abcdefghijklmnopqr9"},
         "abcdefghijklmnopqr",
         "abcdefghijklmnopq1"},
    };
    for (const Case& c : cases) {
        map->clear();
        uint32_t id = 1;
        for (const char* name : c.held) {
            Reference<Item> item(new Item());
            item->name = name;
            item->setID(id);
            // The object's own id and the key it is stored under must agree, so the counter goes
            // up only after both have used it.
            map->insertObject(id++, item);
        }
        string made = map->makeUniqueName(string(c.prefix));
        EXPECT_STREQ(c.expected, made.c_str()) << c.prefix;
        EXPECT_LE(made.length(), 19u);
    }
}

// Shuts the map down with as much as possible still under way: a reload, an add, a polling timer
// and a listener. Then it lets each of them come in late.
TEST_F(MapTest, AfterShutdownNothingReachesTheMap)
{
    fill(3);
    makeMap();
    map->addListener(recorder.get());
    map->setPolling(2000, 0);
    map->subscribe(true);
    Reference<IObject> kept;
    device->pump();
    kept = map->findObject(1);
    map->reload();
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    Reference<ResultRecorder> result(new ResultRecorder());
    // This commit and the reload before it are left unanswered on purpose, so their replies arrive
    // after the shutdown.
    map->commitObject(fresh, result);
    recorder->clear();
    map->shutdown();
    EXPECT_EQ(nullptr, kept->getOwner()) << "no pointer to a map that may go";
    device->pump();
    // Both the polling interval and the one-second timer for watched objects are fired, as a timer
    // left running would otherwise reach the map.
    host.fireNow(2000);
    host.fireNow(1000);
    std::vector<nv::message> out;
    device->tables.add(devicePath(), itemMessage("late", 1), out);
    device->deliver(out);
    EXPECT_TRUE(recorder->events.empty());
    // The pending commit is dropped without a word; its result is told neither success nor
    // failure.
    EXPECT_TRUE(result->failed.empty());
    EXPECT_EQ(nullptr, getObjectMap(path));
    // Removing a listener must still be allowed after the shutdown.
    map->removeListener(recorder.get());
}

// The polling timer runs only between loads, so a slow device is never asked again while it is
// still answering. The second half checks the same rule for a single watched object.
TEST_F(MapTest, PollingCountsFromTheEndOfALoadAndWatchedObjectsOncePerSecond)
{
    fill(2);
    makeMap();
    map->setPolling(3000, 0x4);
    // The map is never subscribed here: adding a listener is enough to start the first load.
    map->addListener(recorder.get());
    EXPECT_EQ(0, host.count(3000)) << "the first load is still in flight";
    device->pump();
    EXPECT_EQ(1, host.count(3000)) << "restarted when the load completed";
    size_t loads = device->sentOf(CMD_GETALL).size();
    host.fireNow(3000);
    EXPECT_EQ(loads + 1, device->sentOf(CMD_GETALL).size());
    // Firing the timer started a load, and the timer is not set again until that load has ended.
    EXPECT_EQ(0, host.count(3000));
    device->pump();
    EXPECT_EQ(1, host.count(3000));

    IObject* watchedItem = map->findObject(1);
    Reference<MapEventRecorder> itemListener(new MapEventRecorder());
    // The first listener on an object asks for that object at once, without waiting for the next
    // second.
    map->addListener(watchedItem, itemListener);
    EXPECT_EQ(1u, device->sentOf(CMD_GETOBJ).size());
    host.fireNow(1000); // the reply has not come: no second request
    EXPECT_EQ(1u, device->sentOf(CMD_GETOBJ).size());
    device->pump();
    host.fireNow(1000);
    EXPECT_EQ(2u, device->sentOf(CMD_GETOBJ).size());
    map->removeListener(watchedItem, itemListener);
    device->pump();
    // Nobody watches an object any more, so the one-second timer is gone. In the same way the
    // polling timer ends with the map's last listener.
    EXPECT_EQ(0, host.count(1000));
    map->removeListener(recorder.get());
    EXPECT_EQ(0, host.count(3000));
}

} // namespace

namespace {

// Prepares a holder for one object at the same path. The holder fills the very item it was given,
// so the tests read the item's fields directly after a pump.
class HolderTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        peer::Table& t = table(true);
        // The device's object is in place before any request is sent, so the first read already
        // finds it.
        t.object = itemMessage("settings", 5);
        item = new Item();
        holder = createObjectHolder(item, path, false);
    }
    // What is still queued is delivered while the holder exists. Some tests have shut the holder
    // down themselves, so a second shutdown must do no harm.
    void TearDown() override
    {
        device->pump();
        holder->shutdown();
        holder = nullptr;
        MapTest::TearDown();
    }
    Reference<Item> item;
    Reference<ObjectHolder> holder;
};

// Goes round once: the first read, a change written back to the device, and then a notification
// that the holder cannot apply directly.
TEST_F(HolderTest, ReadsWritesAndFollows)
{
    EXPECT_EQ(holder.get(), getObjectHolder(path));
    Reference<MapEventRecorder> changes(new MapEventRecorder());
    holder->addListener(item, changes);
    EXPECT_TRUE(holder->subscribe());
    EXPECT_FALSE(holder->subscribe()) << "already subscribed";
    device->pump();
    EXPECT_STREQ("settings", item->name.c_str());
    EXPECT_EQ(5u, item->number);
    EXPECT_EQ(1u, changes->count(MAP_CHANGED));
    EXPECT_EQ(static_cast<const void*>(static_cast<IObjectOwner*>(holder.get())), changes->events.back().owner)
        << "a holder's events name it, as a map's name the map";

    item->number = 77;
    Reference<ResultRecorder> result(new ResultRecorder());
    holder->commitChanges(item, result);
    device->pump();
    EXPECT_EQ(std::vector<bool>{false}, result->failed);
    EXPECT_EQ(77u, table().object.getU32(nv::FIELD_U32 | ITEM_NUMBER, 0)) << "the device holds the change";

    // The device's notification of the set (an object without id) updates
    // the held object; one that holds only objects with ids re-reads it.
    changes->clear();
    std::vector<nv::message> out;
    nv::message withId = itemMessage("other", 1);
    withId.set(nv::u32_id(STD_ID), 3);
    nv::message note;
    note.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(2, 0));
    note.setU32(nv::FIELD_U32 | SYS_CMD, CMD_NOTIFY);
    size_t gets = device->sentOf(CMD_GET).size();
    peer::Table& t = table();
    ASSERT_EQ(1u, t.subscribers.size());
    // The note is addressed along the route that the device kept for the holder's subscription,
    // replacing the zeros above. The check on one subscriber must come first, since the code takes
    // the first entry.
    note.setU32Array(
        nv::FIELD_U32_ARRAY | SYS_TO,
        vector<uint32_t>(t.subscribers[0].route.data(), t.subscribers[0].route.data() + t.subscribers[0].route.size()));
    note.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS).add(withId.flatten());
    device->deliver({note});
    // The object in the note has an id and so is not the holder's own. The holder does not copy it
    // but asks the device again, and the one change heard below belongs to that reading.
    EXPECT_EQ(gets + 1, device->sentOf(CMD_GET).size());
    device->pump();
    EXPECT_EQ(1u, changes->count(MAP_CHANGED));
    holder->removeListener(item, changes);
}

// A listener that, told of a change, removes the listeners it was given
// from the holder (itself among them, at times).
class RemovingListener : public EventListener {
public:
    RemovingListener(ObjectHolder* holder, IObject* object) : holder(holder), object(object) {}
    void onEvent(IEvent*) override
    {
        ++heard;
        for (EventListener* l : removes)
            holder->removeListener(object, l);
        // Emptying the list makes the removal happen once; later changes are only counted. The
        // listeners must be owned elsewhere, because the holder may give up its reference to them
        // during this loop.
        removes.clear();
    }
    ObjectHolder* holder;
    IObject* object;
    std::vector<EventListener*> removes;
    int heard = 0;
};

// Every listener there was when a change came hears it once, also those
// that an earlier one removes (with itself) on the way; later changes
// reach only those still listening. Counts on both sides of the few that
// the holder keeps aside without the heap.
// As a map: the handler comes with the first message and goes at the
// shutdown; a holder that never sent has none to give back.
TEST_F(HolderTest, TakesItsHandlerAtItsFirstMessage)
{
    const uint32_t before = registeredHandlers();
    Reference<Item> other(new Item());
    // The fixture's holder has not sent anything yet either, so neither of the two holders at this
    // path has a handler in the count.
    Reference<ObjectHolder> quiet(createObjectHolder(other, path, true));
    EXPECT_EQ(before, registeredHandlers());
    quiet->shutdown();
    EXPECT_EQ(before, registeredHandlers());

    EXPECT_TRUE(holder->subscribe());
    EXPECT_EQ(before + 1, registeredHandlers());
    device->pump();
    EXPECT_STREQ("settings", item->name.c_str());
    holder->shutdown();
    EXPECT_EQ(before, registeredHandlers());
}

TEST_F(HolderTest, ListenersRemovedDuringAChangeStillHearThatChangeOnly)
{
    for (uint32_t count : {2u, 4u, 5u, 9u}) {
        SCOPED_TRACE(count);
        std::vector<Reference<RemovingListener>> all;
        for (uint32_t i = 0; i < count; ++i) {
            all.push_back(Reference<RemovingListener>(new RemovingListener(holder.get(), item.get())));
            holder->addListener(item, all.back());
        }
        // The first removes itself and the last; the last hears this change
        // all the same.
        all.front()->removes = {all.front().get(), all.back().get()};
        // Each listener, the removed last one included, hears this change once, so the holder
        // tells those who were registered when it came and not those left over on the way.
        holder->notifyChanged(item);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(1, all[i]->heard) << i;
        // Now the first and the last stay at one while those between reach two. With only two
        // listeners there is nobody between, and the loop below does not run.
        holder->notifyChanged(item);
        EXPECT_EQ(1, all.front()->heard);
        EXPECT_EQ(1, all.back()->heard);
        for (uint32_t i = 1; i + 1 < count; ++i) {
            EXPECT_EQ(2, all[i]->heard) << i;
            // The rest are taken off before the round ends, so the next count starts with no
            // listeners from this one.
            holder->removeListener(item, all[i]);
        }
    }
}

// The value 0xFFFFFFFF stands for a parent that is not known yet. As long as it is set, a refresh
// sends nothing and a commit fails during the call, since the device could not tell which object
// is meant.
TEST_F(HolderTest, WithoutItsParentValueNothingIsSentAndCommitsFail)
{
    holder->setParent(0x30, 0xFFFFFFFF);
    holder->refresh(0);
    EXPECT_FALSE(holder->isRefreshing()) << "a suppressed request leaves no refresh pending";
    Reference<ResultRecorder> result(new ResultRecorder());
    holder->commit(result);
    EXPECT_EQ(std::vector<bool>{true}, result->failed);
    EXPECT_TRUE(device->sent.empty());

    // The reverse case: the parent is known but there is no command to write with. The commit
    // still fails at once, while reading works and carries the parent's value.
    holder->setSetCommand(NO_COMMAND, false);
    holder->setParent(0x30, 4);
    Reference<ResultRecorder> unsupported(new ResultRecorder());
    holder->commit(unsupported);
    EXPECT_EQ(std::vector<bool>{true}, unsupported->failed);
    holder->refresh(0);
    // Using at() makes a request that was never sent end in a failed test instead of a read past
    // the end.
    EXPECT_EQ(4u, device->sentOf(CMD_GET).at(0).getU32(nv::FIELD_U32 | 0x30, 0));
}

// Two parents have an object each at the same path. The parent's value must go with the read as
// well as with the write, or the change would land on the wrong object.
TEST_F(HolderTest, EachParentValueReadsAndWritesItsOwnObject)
{
    table().parentField = 0x30;
    table().parentObjects[4] = itemMessage("four", 4);
    table().parentObjects[5] = itemMessage("five", 5);
    holder->setParent(0x30, 5);
    holder->refresh(0);
    device->pump();
    EXPECT_STREQ("five", item->name.c_str());
    item->number = 55;
    Reference<ResultRecorder> result(new ResultRecorder());
    holder->commit(result);
    device->pump();
    EXPECT_EQ(std::vector<bool>{false}, result->failed);
    EXPECT_EQ(55u, table().parentObjects[5].getU32(nv::FIELD_U32 | ITEM_NUMBER, 0));
    EXPECT_EQ(4u, table().parentObjects[4].getU32(nv::FIELD_U32 | ITEM_NUMBER, 0)) << "the other parent's untouched";
}

TEST_F(HolderTest, IsFoundByItsProviderNameAndAnswersWithItsObject)
{
    // A holder answers to 1004 and gives null for 1005, the number to which a map answers, so code
    // that asks can tell the two apart.
    EXPECT_EQ(holder.get(), holder->cast(1004));
    EXPECT_EQ(nullptr, holder->cast(1005));
    Reference<Consumer> c(new Consumer());
    lookupObject(holder->getProviderName(), string(), 0, c);
    // The item is handed over during the call, before anything has been pumped, so the consumer
    // may get it before the device has filled it.
    EXPECT_EQ(1, c->calls);
    EXPECT_EQ(item.get(), c->found);
    EXPECT_EQ(1u, device->sentOf(CMD_SUBSCRIBE).size()) << "a lookup subscribes the holder";
    holder->shutdown();
    EXPECT_EQ(nullptr, item->getOwner());
    EXPECT_EQ(nullptr, getObjectHolder(path));
}

// The device's ticking fields (its "tick" control line): chosen fields of
// a holder advance before every read, so each poll of a status brings a
// new sample, a 64-bit one past 32 bits.
TEST_F(HolderTest, TickingFieldsAdvanceBeforeEachPoll)
{
    const uint32_t counter = nv::FIELD_U32 | 0x1a, wide = nv::FIELD_U64 | 0x1b;
    // A tick is a field and the step by which it grows. Neither field is in the device's object at
    // first, so both count up from zero.
    table().ticks.push_back(peer::Tick{counter, 1});
    table().ticks.push_back(peer::Tick{wide, 1ull << 32});
    // The holder is told to read with CMD_POLL, which shows that the device lets the fields tick
    // for this command too.
    holder->setGetCommand(CMD_POLL, true);
    for (uint64_t poll = 1; poll <= 3; ++poll) {
        holder->refresh(0);
        device->pump();
        EXPECT_EQ(poll, table().object.getU32(counter, 0));
        // The third poll must read 3 << 32, which is 12884901888. A value cut to 32 bits anywhere
        // on the way would read as zero.
        EXPECT_EQ(poll << 32, table().object.getU64(wide, 0));
    }
    EXPECT_EQ(3u, device->sentOf(CMD_POLL).size()) << "a poll is answered as a get";
    EXPECT_STREQ("settings", item->name.c_str());
}

// The holder's timer keeps running through a refresh and skips its turn, whereas a map stops its
// timer for the length of a load.
TEST_F(HolderTest, PollsWithoutOverlappingRefreshes)
{
    holder->setPolling(2000, 0x8);
    Reference<MapEventRecorder> changes(new MapEventRecorder());
    holder->addListener(item, changes);
    ASSERT_EQ(1, host.count(2000));
    host.fireNow(2000);
    EXPECT_EQ(1u, device->sentOf(CMD_GET).size());
    // The request's filter is the 0x8 given to setPolling joined with the bits 0x5, which makes
    // 0xD.
    EXPECT_EQ(0xDu, device->sentOf(CMD_GET)[0].getU32(nv::FIELD_U32 | STD_FILTER, 0));
    host.fireNow(2000);
    EXPECT_EQ(1u, device->sentOf(CMD_GET).size()) << "the refresh in flight is not repeated";
    EXPECT_EQ(1, host.count(2000)) << "but the timer goes on";
    device->pump();
    host.fireNow(2000);
    EXPECT_EQ(2u, device->sentOf(CMD_GET).size());
    holder->removeListener(item, changes);
    EXPECT_EQ(0, host.count(2000));
}

} // namespace

namespace {

// Copies the map's chain of ids into a standard vector, which the checks can compare and print.
std::vector<uint32_t> order(OrderedObjectMap* m)
{
    vector<uint32_t> ids;
    m->collectOrder(ids);
    return std::vector<uint32_t>(ids.begin(), ids.end());
}

// Adds an ordered map to the fixture. The same map is also stored in the base's member, so code
// written for a plain map works on it.
class OrderedTest : public MapTest {
protected:
    OrderedObjectMap* makeOrdered()
    {
        table().ordered = true;
        ordered = createOrderedObjectMap(makeItem, path, true, true, 0x80);
        map = ordered.get();
        return ordered;
    }
    void TearDown() override
    {
        device->pump();
        // The extra reference is dropped before the base cleans up, so that it does not keep the
        // map alive beyond that.
        ordered = nullptr;
        MapTest::TearDown();
    }
    Reference<OrderedObjectMap> ordered;
};

TEST_F(OrderedTest, KeepsTheDevicesOrderAcrossPagesAndReloads)
{
    fill(5);
    // Pages of two split the five objects into 1 2, 3 4 and 5, so the order has to be joined
    // across two page borders.
    table().pageSize = 2;
    makeOrdered();
    ordered->addListener(recorder.get());
    ordered->subscribe(true);
    device->pump();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), order(ordered));

    // The device now lists 2, 1, 5, 3, 4: the chain follows page after page
    // even where objects were held before.
    std::vector<nv::message>& objs = table().objects;
    // The new list is built as a copy first, because its elements are read from the vector it then
    // replaces. The pages become 2 1, 5 3 and 4.
    std::vector<nv::message> reordered = {objs[1], objs[0], objs[4], objs[2], objs[3]};
    objs = reordered;
    ordered->reload();
    device->pump();
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 5, 3, 4}), order(ordered));
    EXPECT_EQ(0u, ordered->positionOf(ordered->findObject(2)));
    EXPECT_EQ(4u, ordered->positionOf(ordered->findObject(4)));
    EXPECT_EQ(3u, ordered->nextIdOf(ordered->findObject(5)));
    // The last object has no successor, which is told as NO_OBJECT_ID.
    EXPECT_EQ(NO_OBJECT_ID, ordered->nextIdOf(ordered->findObject(4)));

    // An id that is not held puts the object first.
    EXPECT_TRUE(ordered->placeAfter(ordered->findObject(3), 99));
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 5, 4}), order(ordered));
    // The result says whether anything moved. The object is in front already, so the second call
    // changes nothing.
    EXPECT_FALSE(ordered->placeAfter(ordered->findObject(3), 99)) << "already first";
    // Positions are numbers kept beside the chain and are brought up to date when somebody asks,
    // so a move does not have to renumber everything at once.
    EXPECT_EQ(0u, ordered->positionOf(ordered->findObject(3))) << "renumbered when asked";
    EXPECT_EQ(3u, ordered->positionOf(ordered->findObject(5)));
}

// A move names the object that should come next, not a position. The test covers a move that
// works, one that is pointless, a change that leaves the order alone and a move the device
// refuses.
TEST_F(OrderedTest, MovesSendTheSuccessorAndTellOnlyRealMoves)
{
    fill(4);
    makeOrdered();
    ordered->addListener(recorder.get());
    ordered->subscribe(true);
    device->pump();
    recorder->clear();

    Reference<ResultRecorder> result(new ResultRecorder());
    // Putting 4 before 2 turns 1 2 3 4 into 1 4 2 3.
    ordered->moveObject(ordered->findObject(4), 2, result);
    device->pump();
    std::vector<nv::message> moves = device->sentOf(CMD_MOVEOBJ);
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(2u, moves[0].getU32(nv::FIELD_U32 | STD_NEXTID, 0));
    EXPECT_EQ(std::vector<bool>{false}, result->failed);
    EXPECT_EQ((std::vector<uint32_t>{1, 4, 2, 3}), order(ordered));
    EXPECT_EQ(1u, recorder->count(MAP_MOVED)) << "the reply moved it; the device's notification did not again";
    EXPECT_EQ(1u, recorder->count(MAP_CHANGED));

    Reference<ResultRecorder> itself(new ResultRecorder());
    ordered->moveObject(ordered->findObject(2), 2, itself);
    EXPECT_EQ(1u, device->sentOf(CMD_MOVEOBJ).size()) << "before itself: nothing sent";
    // An object cannot be its own successor, so the call fails before anything is sent.
    EXPECT_EQ(std::vector<bool>{true}, itself->failed);

    // A change that keeps the successor is no move.
    recorder->clear();
    std::vector<nv::message> out;
    device->tables.change(devicePath(), 2, itemMessage("renamed", 2), out);
    device->deliver(out);
    EXPECT_EQ(0u, recorder->count(MAP_MOVED));
    EXPECT_EQ(1u, recorder->count(MAP_CHANGED));

    // A failed move reloads, so the order shown is the device's.
    device->rules[CMD_MOVEOBJ].status = 2;
    device->rules[CMD_MOVEOBJ].errorNumber = ERROR_UNKNOWNNEXTID;
    Reference<ResultRecorder> failed(new ResultRecorder());
    size_t loads = device->sentOf(CMD_GETALL).size();
    // Had it worked, the order would be 4 2 1 3. The device refuses, and after one reload the map
    // must show 1 4 2 3 as before.
    ordered->moveObject(ordered->findObject(1), 3, failed);
    device->pump();
    EXPECT_EQ(std::vector<bool>{true}, failed->failed);
    EXPECT_EQ(loads + 1, device->sentOf(CMD_GETALL).size());
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ("Couldn't move item1 - object doesn't exist (11)", errors().back());
    EXPECT_EQ((std::vector<uint32_t>{1, 4, 2, 3}), order(ordered));
}

TEST_F(OrderedTest, AddsGoWhereTheirSuccessorSaysAndRemovalsUnlink)
{
    fill(3);
    makeOrdered();
    ordered->addListener(recorder.get());
    ordered->subscribe(true);
    device->pump();
    Reference<Item> fresh(static_cast<Item*>(ordered->createObject(nv::message(), NO_OBJECT_ID)));
    fresh->name = "second";
    // The wanted place is set on the object before it is committed, and the add carries it to the
    // device. The new object therefore appears before 2 and not at the end.
    fresh->setNextId(2);
    ordered->commitObject(fresh, nullptr);
    device->pump();
    EXPECT_EQ(2u, device->sentOf(CMD_ADDOBJ)[0].getU32(nv::FIELD_U32 | STD_NEXTID, 0));
    EXPECT_EQ((std::vector<uint32_t>{1, fresh->getID(), 2, 3}), order(ordered));
    std::vector<nv::message> out;
    device->tables.remove(devicePath(), 2, out);
    device->deliver(out);
    // Removing 2 must join its two neighbours, so the new object is now followed by 3.
    EXPECT_EQ((std::vector<uint32_t>{1, fresh->getID(), 3}), order(ordered));
}

} // namespace

namespace {

// Passes items whose number is even.
class EvenNumber : public Predicate {
public:
    // The value is the address of the object's IObject base, passed as a void pointer. It has to
    // be cast back to IObject first and only then to Item; a direct cast could give a wrong
    // address.
    bool test(const void* value) override
    {
        return static_cast<const Item*>(static_cast<const IObject*>(value))->number % 2 == 0;
    }
};

TEST_F(MapTest, AFilteredMapShowsWhatPassesAndTurnsLeaversIntoRemovals)
{
    fill(4); // numbers 0..3
    makeMap();
    map->subscribe(true);
    // The view is made before the first load has been answered, so it gets its objects by
    // following the source.
    Reference<FilteredMap> view(
        createFilteredMap(map.get(), new EvenNumber(), createFunctionFactory(makeItem, NO_OBJECT_ID), false));
    view->addListener(recorder.get());
    device->pump();
    vector<uint32_t> ids;
    view->collectIds(ids);
    EXPECT_EQ((std::vector<uint32_t>{1, 3}), std::vector<uint32_t>(ids.begin(), ids.end()))
        << "items 1 and 3 hold 0 and 2";
    EXPECT_EQ(nullptr, view->findObject(2));
    EXPECT_FALSE(view->supportsAdd()) << "made without add and remove";
    EXPECT_TRUE(map->supportsAdd());

    recorder->clear();
    std::vector<nv::message> out;
    device->tables.change(devicePath(), 1, itemMessage("odd now", 5), out);
    device->tables.add(devicePath(), itemMessage("odd", 7), out);
    device->tables.change(devicePath(), 2, itemMessage("even now", 4), out);
    device->deliver(out);
    // A listener of the view does not know what it showed before, so whatever fails the test is
    // told as a removal, even an object that was never there. An object that starts to pass is
    // told as changed, not as added.
    ASSERT_EQ(3u, recorder->events.size());
    EXPECT_EQ(MAP_REMOVED, recorder->events[0].kind) << "a change that stops passing";
    EXPECT_EQ(1u, recorder->events[0].index);
    EXPECT_EQ(MAP_REMOVED, recorder->events[1].kind) << "an add that does not pass";
    EXPECT_EQ(MAP_CHANGED, recorder->events[2].kind) << "a change that starts passing";
    view->removeListener(recorder.get());

    // A table over the view sees only the objects that pass.
    ITableData* rows = static_cast<ITableData*>(view->cast(205));
    ASSERT_NE(nullptr, rows);
    EXPECT_NE(static_cast<ITableData*>(map.get()), rows);
    EXPECT_EQ(2u, rows->count()) << "items 2 (number 4) and 3 (number 2)";
    EXPECT_EQ(nullptr, rows->getObject(1));
    Reference<IObjectIterator> walk(rows->iterate());
    EXPECT_EQ(2u, walk->next()->getID());
    EXPECT_EQ(3u, walk->next()->getID());
    EXPECT_EQ(nullptr, walk->next());
    // The next index skips what does not pass: the object after 2 is 3, and object 1, which the
    // source still holds, is not seen.
    EXPECT_EQ(3u, rows->nextIndex(rows->getObject(2)));
    EXPECT_EQ(map.get(), view->cast(1005)) << "other ids are the source's";
}

// The family's own path is 40 2. Asking for key 7 gives a map on 40 2 7, and asking again gives
// the same map, so a key never has two maps.
TEST_F(MapTest, AContainerMapMakesOneMapPerKeyOnTheKeysRoute)
{
    const uint32_t base[] = {40, 2, 0xFFFFFFFF};
    Reference<ContainerMap> family(createContainerMap(makeItem, base, true));
    device->tables.make(peer::Path{40, 2, 7}, false);
    nv::message seven = itemMessage("in seven", 1);
    std::vector<nv::message> ignored;
    device->tables.add(peer::Path{40, 2, 7}, seven, ignored);
    // Subscribing comes before any map exists, so the family has to remember it for the maps it
    // makes later.
    family->subscribeAll();
    ObjectMap* m7 = family->getMap(7);
    EXPECT_EQ(m7, family->getMap(7));
    EXPECT_NE(m7, family->getMap(8));
    EXPECT_TRUE(m7->isSubscribed()) << "made after subscribeAll: subscribed at once";
    device->pump();
    EXPECT_EQ(1u, m7->size());
    EXPECT_EQ(7u, m7->getParentValue());
    family->unsubscribeAll();
    EXPECT_FALSE(m7->isSubscribed());
}

} // namespace

namespace {

// Passes objects whose number is below a bound, and asks the device for the
// same with its query.
class BelowFilter : public DeviceFilterPredicate {
public:
    // The bound serves both halves: test uses it for objects that arrive, and filterMessage puts
    // it in the query. The two must stay equal in meaning, or the device would send a different
    // selection from the one the map keeps.
    explicit BelowFilter(uint32_t b) : bound(b) {}
    bool test(const void* record) override
    {
        return static_cast<const Item*>(static_cast<const IObject*>(record))->number < bound;
    }
    nv::message filterMessage() override
    {
        nv::message m;
        m.setU32(nv::FIELD_U32 | 0x70, bound);
        return m;
    }
    uint32_t bound;
};

// Reads one ordered map through its table, its enumeration and its listener interface. All three
// must show the device's order, also after a reload has turned it round.
TEST_F(OrderedTest, TablesAndEnumerationsReadTheMapThroughItsViews)
{
    fill(3);
    makeOrdered();
    ordered->setMaxObjects(2, string("Too many items"));
    // The cast returns an untyped pointer, so each number must be paired with just the interface
    // it stands for. A number the map does not offer gives null, as 110 shows.
    ITableData* table = static_cast<ITableData*>(ordered->cast(205));
    IEnum* list = static_cast<IEnum*>(ordered->cast(200));
    IListener* pair = static_cast<IListener*>(ordered->cast(201));
    ASSERT_TRUE(table && list && pair);
    EXPECT_EQ(ordered.get(), ordered->cast(1005));
    EXPECT_EQ(nullptr, ordered->cast(110));

    // A passive listener through the pair: a table's rows hear enumeration
    // events.
    Reference<MapEventRecorder> rows(new MapEventRecorder());
    ordered->subscribe(true);
    pair->addListener(rows);
    device->pump();
    bool offer = false;
    EXPECT_EQ("Too many items", std::string(table->getEmptyMessage(&offer).c_str()));
    EXPECT_TRUE(offer) << "a limit that was hit offers to show all";
    // Three objects exceed the limit of two, so the first load shows the text instead of rows.
    // This call loads again without the limit, after which the text is gone and all three are
    // there.
    table->showAll();
    device->pump();
    EXPECT_TRUE(table->getEmptyMessage(&offer).empty());
    EXPECT_FALSE(offer);
    EXPECT_EQ(3u, table->count());

    std::vector<nv::message>& objs = device->tables.find(devicePath())->objects;
    // Exchanging the first and the third object makes the device's order 3 2 1. The map learns of
    // it only through the reload.
    std::swap(objs[0], objs[2]);
    ordered->reload();
    device->pump();
    vector<unsigned int> values;
    list->values(values);
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), std::vector<uint32_t>(values.begin(), values.end()));
    string name;
    EXPECT_TRUE(list->name(3, &name));
    EXPECT_STREQ("item3", name.c_str());
    EXPECT_FALSE(list->name(9, &name));
    EXPECT_EQ(2u, table->nextIndex(table->getObject(3)));
    // Object 1 is last now although its id is the lowest, so the next index follows the order
    // shown and not the ids.
    EXPECT_EQ(ITableData::NONE, table->nextIndex(table->getObject(1)));
    EXPECT_EQ(2u, table->positionOf(table->getObject(1)));
    Reference<IObjectIterator> walk(table->iterate());
    EXPECT_EQ(3u, walk->next()->getID());
    EXPECT_EQ(2u, walk->next()->getID());
    EXPECT_EQ(1u, walk->next()->getID());
    EXPECT_EQ(nullptr, walk->next());

    RowInfo info;
    table->getRowInfo(table->getObject(1), info);
    EXPECT_EQ(1, info.iconEnabled);
    EXPECT_FALSE(rows->events.empty());
    pair->removeListener(rows);
}

TEST_F(MapTest, DeviceFiltersGoWithRequestsAndScreenNotifiedObjects)
{
    fill(3); // numbers 0, 1, 2
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    Reference<BelowFilter> below(new BelowFilter(2));
    vector<FilterPredicate*> list;
    // The list holds plain pointers, so the reference above must keep the filter alive while the
    // list is in use.
    list.add(below.get());
    map->setFilters(list);
    device->pump();
    std::vector<nv::message> subscriptions = device->sentOf(CMD_SUBSCRIBE);
    // A subscription carries the query it was made with, so new filters need one unsubscribe and a
    // second subscribe, followed by a load with the same query.
    ASSERT_EQ(2u, subscriptions.size()) << "the map subscribed again with its query";
    EXPECT_EQ(1u, subscriptions[1].messageArraySize(nv::FIELD_MESSAGE_ARRAY | STD_QUERY));
    EXPECT_EQ(1u, device->sentOf(CMD_UNSUBSCRIBE).size());
    EXPECT_EQ(1u, device->sentOf(CMD_GETALL).back().messageArraySize(nv::FIELD_MESSAGE_ARRAY | STD_QUERY));

    // The device here ignores the query; the notified objects are screened.
    recorder->clear();
    std::vector<nv::message> out;
    device->tables.change(devicePath(), 1, itemMessage("big now", 8), out);
    device->tables.add(devicePath(), itemMessage("big", 9), out);
    device->deliver(out);
    // Object 1 was held and no longer passes, so it is removed. The new object was never held and
    // is dropped without an event, unlike in a filtered map, which would announce a removal for it
    // too.
    ASSERT_EQ(1u, recorder->events.size());
    EXPECT_EQ(MAP_REMOVED, recorder->events[0].kind);
    EXPECT_EQ(nullptr, map->findObject(1));
    EXPECT_EQ(nullptr, map->findObject(4));
}

} // namespace

namespace {

// Turns the sent messages into short names, so that a whole start-up can be compared as a list.
// The request for the default object uses the same command as a load and is told apart by its
// filter.
std::vector<std::string> commandsSent(InProcessDevice& device)
{
    std::vector<std::string> names;
    for (const nv::message& m : device.sent) {
        uint32_t command = m.getU32(nv::FIELD_U32 | SYS_CMD, 0);
        uint32_t filter = m.getU32(nv::FIELD_U32 | STD_FILTER, 0);
        switch (command) {
        case CMD_GETALL: names.push_back(filter == 0x20000000 ? "default" : "getall"); break;
        case CMD_GETPOLICIES: names.push_back("policies"); break;
        case CMD_SUBSCRIBE: names.push_back("subscribe"); break;
        default: names.push_back(std::to_string(command)); break;
        }
    }
    return names;
}

// Checks the order of the first requests against the rights of the login and of the device. The
// expected list must match in full, so an extra or missing request fails the case.
TEST_F(MapTest, StartUpOrderRightsAndWhichStepLoadsFirst)
{
    struct Case {
        const char* what;
        bool readOnly, creditAllowed;
        uint32_t policy;
        std::vector<std::string> sent;
        bool canGetAll, canChange, canAdd;
    };
    // 0xC0 allows reading and writing, and 0x40 alone leaves only reading. The read-only map still
    // reports that it can change and add, since these answers follow the login's rights. It skips
    // the default object, which only new objects need.
    const Case cases[] = {
        {"default object, then the policies, whose arrival loads",
         false,
         false,
         0xC0,
         {"default", "subscribe", "policies", "getall"},
         true,
         true,
         true},
        {"read-only: the policies at once", true, false, 0xC0, {"policies", "subscribe", "getall"}, true, true, true},
        {"reading only", false, false, 0x40, {"default", "subscribe", "policies", "getall"}, true, false, false},
        {"the credit command allowed: no first load of its own",
         false,
         true,
         0xFF,
         {"default", "subscribe", "policies"},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        device->tables.make(devicePath(), false);
        fill(2);
        nv::message defaults;
        defaults.set(nv::string_id(ITEM_NAME), string("new item"));
        defaults.setBool(STD_DISABLED, true);
        table().defaultObject = defaults;
        table().policies[CMD_GETALL] = true;
        table().policies[0xfe0017] = c.creditAllowed;
        setLoginPolicy(c.policy);
        // Cleared after the last case's shutdown, so that its messages do not count towards this
        // case.
        device->sent.clear();
        makeMap();
        // Set before subscribing, because it decides which requests the start-up begins with.
        map->setReadOnly(c.readOnly);
        map->subscribe(true);
        device->pump();
        EXPECT_EQ(c.sent, commandsSent(*device)) << c.what;
        EXPECT_EQ(c.canGetAll, map->canGetAll()) << c.what;
        EXPECT_EQ(c.canChange, map->canChange()) << c.what;
        EXPECT_EQ(c.canAdd, map->canAdd()) << c.what;
        if (!c.readOnly) {
            Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
            EXPECT_STREQ("new item", fresh->name.c_str()) << "new objects start from the device's default";
        }
        map->shutdown();
        map = nullptr;
    }
}

// 60 objects are above the bulk size of 50, so without the pending add they would come as one
// reset. The second half shows that a map whose load failed does not take in single changes, which
// would leave it with a few objects out of many.
TEST_F(MapTest, BulkNotificationsAreQuietOnlyWithoutAPendingAddAndIgnoredWhileFailed)
{
    fill(60);
    makeMap();
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();

    // An add in flight: the 60 notified objects come one event each.
    Reference<Item> fresh(static_cast<Item*>(map->createObject(nv::message(), NO_OBJECT_ID)));
    // Not pumped, so the add is still unanswered when the batch comes in.
    map->commitObject(fresh, nullptr);
    recorder->clear();
    std::vector<nv::message> out;
    device->tables.storm(devicePath(), 60, out);
    device->deliver(out);
    EXPECT_EQ(60u, recorder->count(MAP_CHANGED));
    EXPECT_EQ(0u, recorder->count(MAP_RESET));
    device->pump();

    // A failed load: notifications are ignored until a load succeeds.
    device->rules[CMD_GETALL].status = 2;
    device->rules[CMD_GETALL].errorNumber = ERROR_BUSY;
    map->reload();
    device->pump();
    EXPECT_FALSE(map->getErrorText().empty());
    recorder->clear();
    out.clear();
    device->tables.change(devicePath(), 1, itemMessage("ignored", 1), out);
    device->deliver(out);
    EXPECT_TRUE(recorder->events.empty());
}

} // namespace

namespace {

// The enumeration made here screens events as well as values. A change that does not pass is
// dropped in silence, while a filtered map turns it into a removal.
TEST_F(MapTest, AFilteredViewListsAndPassesOnlyAcceptedObjects)
{
    fill(4); // numbers 0..3
    makeMap();
    map->subscribe(true);
    device->pump();
    Reference<IEnum> view(map->createFilteredView(new EvenNumber()));
    vector<unsigned int> values;
    view->values(values);
    EXPECT_EQ((std::vector<uint32_t>{1, 3}), std::vector<uint32_t>(values.begin(), values.end()));
    Reference<MapEventRecorder> heard(new MapEventRecorder());
    IListener* pair = static_cast<IListener*>(view->cast(201));
    ASSERT_NE(nullptr, pair);
    pair->addListener(heard);
    std::vector<nv::message> out;
    device->tables.change(devicePath(), 2, itemMessage("odd", 5), out);  // rejected: dropped
    device->tables.change(devicePath(), 3, itemMessage("even", 4), out); // passes
    device->tables.remove(devicePath(), 4, out);                         // removals pass
    device->deliver(out);
    ASSERT_EQ(2u, heard->events.size());
    // Three edits give two events. The removal of 4 goes through although its number is odd, since
    // a removed object is not tested.
    EXPECT_EQ(MAP_CHANGED, heard->events[0].kind);
    EXPECT_EQ(3u, heard->events[0].index);
    EXPECT_EQ(MAP_REMOVED, heard->events[1].kind);
    pair->removeListener(heard);
}

TEST_F(OrderedTest, AdoptAndReplaceAll)
{
    makeOrdered();
    ordered->addListener(recorder.get());
    Reference<Item> a(new Item()), b(new Item()), held(new Item());
    // Having an id marks the object as belonging somewhere already, so the map must not take it
    // over.
    held->setID(77);
    vector<ObjectMap::Adopted> all;
    all.add({5, a});
    all.add({3, b});
    all.add({9, held});
    ordered->replaceAll(all);
    EXPECT_EQ((std::vector<uint32_t>{5, 3}), order(ordered)) << "at the end in turn; one with an id is skipped";
    // The whole exchange is told as one reset, with no event for the single objects.
    EXPECT_EQ(1u, recorder->count(MAP_RESET));
    Reference<Item> c(new Item());
    ordered->adoptObject(4, c);
    EXPECT_EQ(4u, c->getID());
    EXPECT_EQ(c.get(), ordered->findObject(4));
    // The object already has id 4, and offering it under 8 does not rename it. The call is
    // announced all the same, so two added events are counted.
    ordered->adoptObject(8, c);
    EXPECT_EQ(4u, c->getID()) << "an object with an id keeps it";
    EXPECT_EQ(2u, recorder->count(MAP_ADDED));
}

} // namespace

namespace {

// The number 999 marks objects made by this creator, so the tests can tell which one was used. The
// pointer is cast to IObject before it becomes untyped, because that is the type it is read back
// as.
void* makeMarkedItem(const nv::message&)
{
    Item* item = new Item();
    item->number = 999;
    return static_cast<IObject*>(item);
}

// The extra argument names the field that holds an object's type. The objects are applied to the
// map directly, so no device traffic is involved.
TEST_F(MapTest, TypedFactoriesChooseTheCreatorByTheTypeField)
{
    map = createObjectMap(makeItem, nv::u32_id(0x50), path, true, 0x80);
    map->getFactory()->addType(2, string("marked"), makeMarkedItem, true);
    // The last argument decides whether the type is listed. A type that is not listed still has
    // its creator, but must not appear among the kinds below.
    map->getFactory()->addType(3, string("hidden"), makeMarkedItem, false);
    nv::message typed;
    typed.setU32(nv::FIELD_U32 | STD_ID, 1);
    typed.setU32(nv::FIELD_U32 | 0x50, 2);
    nv::message plain;
    plain.setU32(nv::FIELD_U32 | STD_ID, 2);
    map->applyObject(typed, false);
    map->applyObject(plain, false);
    EXPECT_EQ(999u, static_cast<Item*>(map->findObject(1))->number);
    // An object without the type field is made by the map's default creator, so it lacks the mark.
    EXPECT_EQ(0u, static_cast<Item*>(map->findObject(2))->number);
    Reference<IObject> byType(map->getFactory()->createByType(2));
    EXPECT_EQ(999u, static_cast<Item*>(byType.get())->number);
    vector<IObjectFactory::Listed> kinds;
    map->getFactory()->listTypes(kinds);
    ASSERT_EQ(1u, kinds.size());
    EXPECT_STREQ("marked", kinds[0].name.c_str());
}

} // namespace

namespace {

TEST_F(MapTest, AParentFieldGoesWithRequestsAndScreensNotifiedObjects)
{
    fill(1);
    makeMap();
    map->setParent(0x30, 7);
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    for (const nv::message& m : device->sentOf(CMD_GETALL)) {
        // The request for the default object is left out of the check; only real loads have to
        // carry the parent's value.
        if (m.getU32(nv::FIELD_U32 | STD_FILTER, 0) != 0x20000000) {
            EXPECT_EQ(7u, m.getU32(nv::FIELD_U32 | 0x30, 0));
        }
    }
    recorder->clear();
    nv::message mine = itemMessage("mine", 1), other = itemMessage("other's", 2), dead;
    mine.setU32(nv::FIELD_U32 | 0x30, 7);
    other.setU32(nv::FIELD_U32 | 0x30, 8);
    dead.setU32(nv::FIELD_U32 | STD_DEAD, 1);
    dead.setU32(nv::FIELD_U32 | STD_ID, 1);
    std::vector<nv::message> out;
    // Both adds reach the map in one batch. The first belongs to parent 8 and is dropped without
    // an event, so the only event is for the object of parent 7.
    device->tables.add(devicePath(), other, out);
    device->tables.add(devicePath(), mine, out);
    device->deliver(out);
    ASSERT_EQ(1u, recorder->events.size()) << "the other parent's object is screened out";
    EXPECT_STREQ("mine", static_cast<Item*>(map->findObject(recorder->events[0].index))->name.c_str());
    // A removal carries no parent field and is never screened.
    out.clear();
    device->tables.remove(devicePath(), 1, out);
    device->deliver(out);
    EXPECT_EQ(MAP_REMOVED, recorder->events.back().kind);
}

// A list bound to one object has to hear of that object through the map that owns it. The test
// checks that it hears this object only, and that letting go of the list leaves the map working.
TEST_F(MapTest, ListsReadingAnObjectReannounceItsChangesThroughItsMap)
{
    fill(3);
    makeMap();
    registerObjectMap(map.get(), path);
    map->addListener(recorder.get());
    map->subscribe(true);
    device->pump();
    IObject* item = map->findObject(1);
    ASSERT_NE(nullptr, item);
    enumfilter f;
    f.values = nullptr;
    f.on = nullptr; // the tests read the object itself
    f.filters.add(EnumFilterEntry{7, nullptr});
    CEnum* descriptor = cenum(f);
    Reference<IEnum> list(descriptor->getEnumFor(item, nullptr));
    ASSERT_TRUE(list);
    Reference<ListChanges> heard(new ListChanges());
    list->notifier()->addListener(heard.get());

    std::vector<nv::message> out;
    device->tables.change(devicePath(), 1, itemMessage("renamed", 5), out);
    device->tables.change(devicePath(), 2, itemMessage("other", 6), out);
    device->deliver(out);
    EXPECT_EQ(1, heard->count) << "only the edited object's change";

    // Its removal changes nothing the form shows; the list lets go of the
    // map afterwards without a trace.
    out.clear();
    device->tables.remove(devicePath(), 1, out);
    device->deliver(out);
    EXPECT_EQ(1, heard->count);
    list->notifier()->removeListener(heard.get());
    // The listener goes first, then the list, and only then the descriptor that made the list.
    list = nullptr;
    delete descriptor;
    recorder->clear();
    out.clear();
    device->tables.change(devicePath(), 2, itemMessage("again", 8), out);
    device->deliver(out);
    // The map still tells its own listener, so the list took only its own listening away when it
    // went.
    EXPECT_EQ(1u, recorder->count(MAP_CHANGED));
    map->removeListener(recorder.get());
    unregisterObjectMap(map.get(), path);
}

} // namespace

namespace {

// Records of one kind with a comment and a list of notes, all behind one
// shared packer, as a descriptor type's records are.
class NotedItem : public IObject {
public:
    IPacker* getPacker() override { return packer(); }
    // The packer is built at the first call and shared by all records of this kind. Consecutive
    // records of one kind thus show the same packer, and it changes only where the kind changes.
    static IPacker* packer()
    {
        static Reference<IPacker> shared = [] {
            Reference<IPacker> p(createPacker());
            NotedItem sample;
            // The offsets are measured from the sample's IObject base, since a record is handed to
            // the packer as an IObject. Measured from elsewhere, they would point beside the
            // fields.
            const unsigned char* base = reinterpret_cast<const unsigned char*>(static_cast<IObject*>(&sample));
            member m;
            init(m, static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&sample.comment) - base),
                 &mbr_type_string);
            p->add(fldString(m, nv::string_id(0x20)), FIELD_TAG_COMMENT);
            // The description is used for two fields in turn and has to be destroyed before it is
            // set up again.
            destroy(m);
            init<vector<string>>(m,
                                 static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&sample.notes) - base));
            p->addUnpackOnly(fldStringArray(m, nv::string_array_id(0x21)), FIELD_TAG_ABOUT);
            destroy(m);
            return p;
        }();
        return shared;
    }
    string comment;
    vector<string> notes;
};

// Lets each object through, so the filtered map has the same rows as its source but answers
// through its own code.
class AllPass : public Predicate {
public:
    bool test(const void*) override { return true; }
};

// What a table asked object by object before blocks: the id, the comment
// and the notes through their own calls.
RowShape oneByOne(ITableData* data, IObject* object, bool comments)
{
    // This is the reference for the block answers. A comment counts as one line only when comments
    // are shown as lines and the text is not empty; otherwise it adds nothing.
    RowShape s;
    s.id = data->indexOf(object);
    s.commentLines = comments && !data->getComment(object).empty() ? 1 : 0;
    vector<string> notes;
    data->getNotes(object, notes);
    s.noteLines = notes.size();
    return s;
}

TEST_F(MapTest, BlockShapesEqualTheOneByOneAnswersOverMixedPackers)
{
    map = createObjectMap(makeItem, path, true, 0x80);
    // Noted records with and without comments and notes (empty notes are no
    // lines), plain items whose packers have neither field, and records
    // with no packer, interleaved so that the packer changes within a block.
    std::vector<Reference<IObject>> made;
    vector<ObjectMap::Adopted> all;
    for (uint32_t i = 0; i < 40; ++i) {
        IObject* object = nullptr;
        // In each run of five, the places 0, 1 and 3 are noted records, 2 is a plain item and 4 a
        // record without a packer. No more than two neighbours are of the same kind.
        switch (i % 5) {
        case 0:
        case 1:
        case 3: {
            NotedItem* noted = new NotedItem();
            if (i % 3 == 0)
                noted->comment = string("uplink");
            // The number of notes runs from none to three, and the second one is always empty.
            // Record 3, for example, gets a note, an empty one and another note.
            for (uint32_t k = 0; k < i % 4; ++k)
                noted->notes.add(k == 1 ? string() : string("note"));
            object = noted;
            break;
        }
        case 2: object = static_cast<IObject*>(makeItem(nv::message())); break;
        default: object = new PlaceholderObject(); break;
        }
        // The reference is taken before the map gets the object, so the plain pointers collected
        // later stay valid whatever the map does.
        made.push_back(Reference<IObject>(object));
        all.add({10 + i, object});
    }
    map->replaceAll(all);
    ASSERT_EQ(40u, map->size());
    Reference<FilteredMap> view(
        createFilteredMap(map.get(), new AllPass(), createFunctionFactory(makeItem, NO_OBJECT_ID), false));
    ITableData* sources[] = {map.get(), static_cast<ITableData*>(view->cast(ITableData::TYPE_ID))};
    // The map and the view each answer for the same 40 objects, once with comments as lines and
    // once without, which makes four comparisons.
    for (ITableData* data : sources) {
        for (bool comments : {true, false}) {
            SCOPED_TRACE(comments ? "comments as lines" : "comments inline");
            std::vector<IObject*> objects;
            for (const Reference<IObject>& o : made)
                objects.push_back(o.get());
            std::vector<RowShape> block(objects.size());
            // All objects go in as one block, so a packer remembered from the record before must
            // be exchanged correctly at each change of kind.
            data->shapeRows(objects.data(), static_cast<uint32_t>(objects.size()), comments, block.data());
            uint32_t commented = 0, noted = 0;
            for (size_t i = 0; i < objects.size(); ++i) {
                const RowShape expected = oneByOne(data, objects[i], comments);
                EXPECT_EQ(expected.id, block[i].id) << i;
                EXPECT_EQ(expected.commentLines, block[i].commentLines) << i;
                EXPECT_EQ(expected.noteLines, block[i].noteLines) << i;
                commented += block[i].commentLines;
                noted += block[i].noteLines;
            }
            // Fourteen of the numbers 0 to 39 divide by three. Of these, 12 and 27 are plain items
            // and 9, 24 and 39 have no packer, which leaves nine comments. The count guards
            // against a test that passes because there was nothing to compare.
            EXPECT_EQ(comments ? 9u : 0u, commented) << "the fixture has commented records";
            EXPECT_LT(0u, noted) << "the fixture has records with notes";
        }
    }
    map->shutdown();
}

} // namespace
