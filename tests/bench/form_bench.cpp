// Form windows under Wine over maps the test's own device fills: opening a
// form of 60 slots (the window, its views, the first load and showing it)
// against as many label and edit windows made with plain calls and given
// their texts (the form's views are the toolkit's windows without native
// handles of their own, painted by their frame; both sides' window counts
// go to the error output so that the like work can be seen); committing it (validate, store, pack) against packing the
// record alone; and opening a form from a map of 100k rows against one of
// 100 rows, where nothing per row may show.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "api/packer/ipacker.h"
#include "gen/form/object_window.h"
#include "gen/service/service.h"
#include "gen/type/cmap.h"
#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/mdi/mdi_pane.h"
#include "tests/objects/map_fixture.h"
#include "tests/peer/generated_tables.h"
#include "tests/peer/table_spec.h"
#include "tests/support/bench_clock.h"
#include "tests/support/bench_desk.h"
#include "tests/support/bench_device.h"
#include "tests/support/bench_report.h"
#include "tests/support/held_timer_host.h"

namespace {

// The toolkit's windows below a window, at any depth, native or not.
uint32_t toolkitWindows(IWindow* parent)
{
    uint32_t n = 0;
    for (IWindow* c = parent->getChild(nullptr); c; c = parent->getChild(c))
        n += 1 + toolkitWindows(c);
    return n;
}

// The native windows below a window, at any depth.
uint32_t nativeWindows(HWND parent)
{
    uint32_t n = 0;
    EnumChildWindows(
        parent,
        [](HWND, LPARAM counted) -> BOOL {
            ++*reinterpret_cast<uint32_t*>(counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

const uint32_t SLOTS = 60;
const uint32_t TEXTS = 30; // the first slots are texts, the rest numbers

std::string hex(uint32_t v)
{
    char b[16];
    snprintf(b, sizeof b, "%x", v);
    return b;
}

// A map type of `slots` slots at [path,0]: texts s1.., then numbers.
std::string mapService(uint32_t path, uint32_t slots, uint32_t texts)
{
    std::string name = "Wide" + std::to_string(path);
    std::string c;
    for (uint32_t i = 1; i <= slots; ++i) {
        const bool text = i <= texts;
        c += std::string(i > 1 ? "," : "") + "{type:'" + (text ? "string" : "number") + "',name:'f" +
             std::to_string(i) + "',title:'Field " + std::to_string(i) + "',id:'" + (text ? "s" : "u") + hex(i) + "'}";
    }
    return "{name:'" + name + "',title:'" + name + " List',c:[{type:'map',title:'" + name + "',name:'" + name +
           "',nameval:'f1',path:[" + std::to_string(path) + ",0],c:[" + c + "]}]}";
}

peer::TableSpec tableOf(uint32_t path, uint32_t slots, uint32_t texts, uint32_t rows)
{
    peer::TableSpec spec;
    spec.path = {path, 0};
    spec.name = "row";
    spec.nameField = 1;
    for (uint32_t i = 2; i <= slots; ++i)
        spec.fields.push_back(peer::TableField(i <= texts ? 's' : 'u', i));
    spec.rows = rows;
    return spec;
}

struct Bench {
    BenchDevice device;
    BenchDesk desk{Rect(10, 10, 810, 710)};

    Bench()
    {
        peer::makeGeneratedTables(device.device->tables,
                                  {tableOf(61, SLOTS, TEXTS, 10), tableOf(62, 2, 1, 100000), tableOf(63, 2, 1, 100)});
        device.makeServices("[" + mapService(61, SLOTS, TEXTS) + "," + mapService(62, 2, 1) + "," +
                            mapService(63, 2, 1) + "]");
    }
    void settle() { device.settle(); }
    ObjectMap* loaded(uint32_t path)
    {
        for (uint32_t s = 0; s < serviceCount(); ++s)
            for (CType* type : serviceAt(s)->types) {
                const uint32_t* p = type->getPath();
                if (p && p[0] == path) {
                    ObjectMap* map = static_cast<CMap*>(type)->liveMap();
                    if (!map)
                        return nullptr;
                    map->reload();
                    settle();
                    return map;
                }
            }
        return nullptr;
    }
    // Milliseconds from making the form (its views and their first load)
    // through showing it to its first paint; the form is left open in
    // `form`, and `windows` (when given) gets the toolkit windows it has.
    double open(IObject* object, Reference<ObjectWindow>& form, uint32_t* windows = nullptr)
    {
        const double start = benchSeconds();
        form = new ObjectWindow(object, false);
        IMDIPane* frame = form->frame();
        desk.space->add(frame);
        frame->setBounds(nullptr, Rect(0, 0, 760, 640), 0);
        frame->setVisible(true);
        dispatchPending(500);
        desk.paintNow();
        const double elapsed = (benchSeconds() - start) * 1e3;
        if (windows)
            *windows = toolkitWindows(frame);
        return elapsed;
    }
    void close(Reference<ObjectWindow>& form)
    {
        form->close();
        form = nullptr;
        settle();
    }
    // The same number of labels and edits, made and given their texts with
    // plain calls, in a child window of the same size; `windows` gets the
    // native windows made.
    double plainWindows(uint32_t n, uint32_t& windows)
    {
        const double start = benchSeconds();
        HWND parent = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 760, 640,
                                      desk.main->getHandle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        for (uint32_t i = 0; i < n; ++i) {
            const int y = static_cast<int>(i) * 22;
            const std::string label = "Field " + std::to_string(i + 1) + ":";
            const std::string value = i < TEXTS ? "row1-" + std::to_string(i + 1) : std::to_string(i);
            HWND l = CreateWindowExA(0, "STATIC", label.c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT, 4, y + 3, 100, 16,
                                     parent, nullptr, GetModuleHandleA(nullptr), nullptr);
            HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 110, y, 200,
                                     20, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
            SendMessageA(l, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            SetWindowTextA(e, value.c_str());
        }
        desk.paintNow();
        const double elapsed = (benchSeconds() - start) * 1e3;
        windows = nativeWindows(parent);
        DestroyWindow(parent);
        dispatchPending(500);
        return elapsed;
    }
};

} // namespace

int main()
{
    HeldTimerHost host; // the maps' timers wait: nothing polls here
    Bench bench;
    ObjectMap* wide = bench.loaded(61);
    ObjectMap* large = bench.loaded(62);
    ObjectMap* small = bench.loaded(63);
    if (!wide || !large || !small || wide->count() != 10 || large->count() != 100000 || small->count() != 100) {
        printf("maps not loaded: %u, %u and %u objects\n", wide ? wide->count() : 0, large ? large->count() : 0,
               small ? small->count() : 0);
        return 1;
    }
    IObject* record = wide->findObject(1);
    Reference<ObjectWindow> form;
    uint32_t ours = 0, theirs = 0;
    const double opened = bestOf(5, [&] {
        const double ms = bench.open(record, form, &ours);
        bench.close(form);
        return ms;
    });
    const double plain = bestOf(5, [&] { return bench.plainWindows(SLOTS, theirs); });
    fprintf(stderr, "form open: the form had %u toolkit windows, the plain side %u native windows\n", ours, theirs);
    // A form that made fewer windows than it has slots did less than the
    // plain side: its time would say nothing.
    if (ours < SLOTS || theirs < 2 * SLOTS) {
        printf("form open (60 slots): the form made %u windows, the plain side %u\n", ours, theirs);
        return 1;
    }
    printComparison("form open (60 slots)", opened, "as many labels and edits made with plain calls", plain, "ms");

    // Commit: the form's checks, the store into the object and its packing.
    bench.open(record, form);
    IPacker* packer = record->getPacker();
    const int repeats = 2000;
    const double committed = bestOf(5, [&] {
        const double start = benchSeconds();
        for (int i = 0; i < repeats; ++i) {
            form->commit(false);
            nv::message msg;
            packer->pack(msg, record);
        }
        return (benchSeconds() - start) * 1e6 / repeats;
    });
    const double packed = bestOf(5, [&] {
        const double start = benchSeconds();
        for (int i = 0; i < repeats; ++i) {
            nv::message msg;
            packer->pack(msg, record);
        }
        return (benchSeconds() - start) * 1e6 / repeats;
    });
    bench.close(form);
    printComparison("form commit (60 slots)", committed, "packing the same record alone", packed, "us");

    const double fromLarge = bestOf(5, [&] {
        const double ms = bench.open(large->findObject(1), form);
        bench.close(form);
        return ms;
    });
    const double fromSmall = bestOf(5, [&] {
        const double ms = bench.open(small->findObject(1), form);
        bench.close(form);
        return ms;
    });
    printComparison("form open from 100k rows", fromLarge, "the open from a 100-row map", fromSmall, "ms");

    bench.desk.close();
    clearServices();
    destroyLooper();
    return 0;
}
