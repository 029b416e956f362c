// The table window under Wine, with the rows already in the map: opening a
// window of 100k objects until its first paint, against the table widget's
// own reload and paint of the same 100k rows (the pane may add one pass at
// most); and scrolling one view of 100k against 1k objects, where nothing
// per row may show once the window is open.
#include <windows.h>

#include <stdio.h>

#include <string>

#include "api/connection/ilooper.h"
#include "gen/table_window/object_table_window.h"
#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/table/itable.h"
#include "tests/objects/map_fixture.h"
#include "tests/support/bench_clock.h"
#include "tests/support/bench_desk.h"
#include "tests/support/bench_report.h"
#include "tests/support/held_timer_host.h"
#include "views/number_convertors.h"
#include "views/table_columns.h"
#include "views/text_convertors.h"

namespace {

// A map of n items, put in at once as a finished load leaves them.
Reference<ObjectMap> loadedMap(uint32_t table, uint32_t n)
{
    static uint32_t paths[4][3];
    uint32_t* path = paths[table];
    path[0] = 70;
    path[1] = table;
    path[2] = 0xFFFFFFFFu;
    Reference<ObjectMap> map(createObjectMap(makeItem, path, true, 0x80));
    vector<ObjectMap::Adopted> objects;
    for (uint32_t i = 0; i < n; ++i) {
        Item* item = static_cast<Item*>(static_cast<IObject*>(makeItem(nv::message())));
        item->name = string(("item" + std::to_string(i + 1)).c_str());
        item->number = i;
        item->addRef();
        objects.add(ObjectMap::Adopted{i + 1, item});
    }
    map->replaceAll(objects);
    for (uint32_t i = 0; i < objects.size(); ++i)
        objects[i].object->release();
    return map;
}

member memberAt(uint32_t offset, member_type* type)
{
    member m;
    init(m, offset, type);
    return m;
}

void addColumns(ObjectTableWindow* window)
{
    Item sample;
    const unsigned char* base = reinterpret_cast<const unsigned char*>(static_cast<IObject*>(&sample));
    const uint32_t name = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&sample.name) - base);
    const uint32_t number = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&sample.number) - base);
    member m = memberAt(name, &mbr_type_string);
    Reference<IColumnData> names(colText(m, textConvertor(0, 0xFFFF, false), true));
    destroy(m);
    m = memberAt(number, mbr_type_generic(4));
    Reference<IColumnData> numbers(colText(m, integerConvertor(0, 0x7FFFFFFF, -1, 0), false));
    destroy(m);
    window->addColumn(names, string("Name"), 120, string(), true, nullptr, false);
    window->addColumn(numbers, string("Number"), 80, string(), true, nullptr, false);
}

struct Bench {
    BenchDesk desk{Rect(10, 10, 810, 610)};

    // Milliseconds from making the window to its first paint.
    double open(ObjectMap* map, ObjectTableWindow*& window)
    {
        const double start = benchSeconds();
        window = createObjectTableWindow(string("Items"), false);
        addColumns(window);
        window->setMap(map);
        IWindow* frame = window->getWindow();
        desk.space->add(frame);
        frame->setBounds(nullptr, Rect(0, 0, 760, 520), 0);
        frame->setVisible(true);
        desk.paintNow();
        return (benchSeconds() - start) * 1e3;
    }
    double reload(ObjectTableWindow* window)
    {
        const double start = benchSeconds();
        window->getCurrentPane()->getTable()->reload();
        desk.paintNow();
        return (benchSeconds() - start) * 1e3;
    }
    // Milliseconds per view scrolled, over a quarter second. A step is what
    // a user's page down does: the table moves its view and paints itself
    // (scrollVertically updates it), then what else the move left invalid
    // is painted, as the message loop would; the rest of the desk is not
    // repainted. The scrolled window is in front, as a window being
    // scrolled is. Every step moves the view: a page down, or back to the
    // top after 40 pages or when a page down finds the end (1k rows hold
    // fewer than 40 views, and a page down there would count a step that
    // moves and paints nothing).
    double scroll(ObjectTableWindow* window)
    {
        desk.space->activateFrame(static_cast<IMDIPane*>(window->getWindow()->cast(IMDIPane::TYPE_ID)));
        desk.paintNow();
        ITable* table = window->getCurrentPane()->getTable();
        table->scrollVertically(4, 0);
        desk.paintPending();
        uint32_t steps = 0, pages = 0;
        const double start = benchSeconds();
        double elapsed = 0;
        do {
            const uint32_t before = table->scrollTop();
            if (pages < 40)
                table->scrollVertically(3, 1);
            if (pages == 40 || table->scrollTop() == before) {
                table->scrollVertically(4, 0);
                pages = 0;
            } else {
                ++pages;
            }
            desk.paintPending();
            ++steps;
            elapsed = benchSeconds() - start;
        } while (elapsed < 0.25);
        return elapsed * 1e3 / steps;
    }
};

} // namespace

int main()
{
    HeldTimerHost host; // the map's timers wait: nothing polls here
    Reference<InProcessDevice> device(new InProcessDevice());
    getLooper()->setProxy(device);
    setLoginPolicy(0xFFFFFFFFu);
    Reference<ObjectMap> large = loadedMap(1, 100000);
    Reference<ObjectMap> small = loadedMap(2, 1000);
    if (large->size() != 100000 || small->size() != 1000) {
        printf("maps not loaded: %u and %u objects\n", large->size(), small->size());
        return 1;
    }
    Bench bench;
    double openBest = 0, reloadBest = 0;
    for (int round = 0; round < 5; ++round) {
        ObjectTableWindow* window = nullptr;
        const double opened = bench.open(large, window);
        const double reloaded = bench.reload(window);
        if (round == 0 || opened < openBest)
            openBest = opened;
        if (round == 0 || reloaded < reloadBest)
            reloadBest = reloaded;
        window->getWindow()->destroy();
        dispatchPending(500);
    }
    printComparison("table window open to first paint, 100k objects", openBest,
                    "the table widget's own reload of the same 100k rows", reloadBest, "ms");

    ObjectTableWindow* big = nullptr;
    ObjectTableWindow* little = nullptr;
    bench.open(large, big);
    bench.open(small, little);
    double scrollBest[2] = {0, 0};
    for (int round = 0; round < 5; ++round) {
        const double l = bench.scroll(big), s = bench.scroll(little);
        if (round == 0 || l < scrollBest[0])
            scrollBest[0] = l;
        if (round == 0 || s < scrollBest[1])
            scrollBest[1] = s;
    }
    printComparison("scroll one view, 100k objects", scrollBest[0], "the same at 1k objects", scrollBest[1], "ms");
    bench.desk.close();
    large->shutdown();
    small->shutdown();
    destroyLooper();
    return 0;
}
