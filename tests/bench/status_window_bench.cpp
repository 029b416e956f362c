// One status tick of open form windows under Wine: each form's item holder
// takes its poll reply (decoded from the bytes the device sent), the form's
// views show the new texts and its graph gains a sample, and the windows
// repaint. Against the same replies decoded and their fields set, as plain
// decimal texts, into as many plain edit windows, which then repaint too.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "api/connection/ilooper.h"
#include "api/container/container_registry.h"
#include "api/container/object_holder.h"
#include "api/container/session_services.h"
#include "gen/form/object_window.h"
#include "gen/service/service.h"
#include "gen/type/ctype.h"
#include "kwt/app/application.h"
#include "kwt/mdi/mdi_pane.h"
#include "tests/bench/status_forms.h"
#include "tests/support/bench_clock.h"
#include "tests/support/bench_desk.h"
#include "tests/support/bench_device.h"
#include "tests/support/bench_report.h"
#include "tests/support/held_timer_host.h"

namespace {

using namespace status_forms;

// Forms open at once; each tick applies one reply to each.
const uint32_t FORMS = 50;
const int TICKS = 10;

struct Bench {
    BenchDevice device;
    BenchDesk desk{Rect(10, 10, 810, 710)};
    std::vector<ObjectHolder*> holders;
    std::vector<Reference<ObjectWindow>> forms;

    Bench()
    {
        std::string text = "[";
        for (uint32_t f = 0; f < FORMS; ++f) {
            text += (f ? "," : "") + formService(f);
            device.device->tables.make(peer::Path{FORM_TABLE, f}, true).object = replyMessage(f, 1000);
        }
        device.makeServices(text + "]");
    }
    void settle() { device.settle(5000); }
    // Every form open, cascaded so that each shows a part of itself.
    bool open()
    {
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            CType* type = serviceAt(i)->types.empty() ? nullptr : serviceAt(i)->types[0];
            const uint32_t* path = type ? type->getPath() : nullptr;
            ObjectHolder* holder = path ? getObjectHolder(path) : nullptr;
            if (!holder)
                continue;
            holders.push_back(holder);
            Reference<ObjectWindow> form(new ObjectWindow(holder->getObject(), false));
            IMDIPane* frame = form->frame();
            desk.space->add(frame);
            const int at = static_cast<int>(forms.size() % 20) * 12;
            frame->setBounds(nullptr, Rect(at, at, at + 420, at + 520), 0);
            frame->setVisible(true);
            forms.push_back(form);
        }
        settle();
        desk.paintNow();
        return holders.size() == FORMS;
    }
    void close()
    {
        for (Reference<ObjectWindow>& form : forms)
            form->close();
        forms.clear();
        settle();
    }
};

// The plain side: ten edit windows per form in a child window of the
// form's size and place.
struct PlainForms {
    std::vector<HWND> parents;
    std::vector<HWND> edits;

    explicit PlainForms(HWND main)
    {
        HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        for (uint32_t f = 0; f < FORMS; ++f) {
            const int at = static_cast<int>(f % 20) * 12;
            HWND parent = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, at,
                                          at, 420, 520, main, nullptr, GetModuleHandleA(nullptr), nullptr);
            parents.push_back(parent);
            for (uint32_t i = 0; i < FIELDS; ++i) {
                HWND e = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 110,
                                         static_cast<int>(i) * 24 + 4, 200, 20, parent, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
                SendMessageA(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
                edits.push_back(e);
            }
        }
    }
    ~PlainForms()
    {
        for (HWND p : parents)
            DestroyWindow(p);
    }
    void set(uint32_t form, uint32_t field, const char* text) { SetWindowTextA(edits[form * FIELDS + field], text); }
};

void nextReplies(std::vector<nv::byte_vector>& replies, uint32_t uptime)
{
    replies.resize(FORMS);
    for (uint32_t f = 0; f < FORMS; ++f)
        replies[f] = reply(f, uptime);
}

} // namespace

int main()
{
    HeldTimerHost host; // the holders' polls wait: the benchmark ticks
    Bench bench;
    if (!bench.open()) {
        printf("forms not opened: %u of %u holders\n", static_cast<unsigned>(bench.holders.size()), FORMS);
        return 1;
    }
    std::vector<nv::byte_vector> replies;
    uint32_t uptime = 2000;

    // A tick of the forms: the replies applied through the holders, then
    // what the windows do with them until they have painted.
    double ours = 0;
    for (int t = 0; t < TICKS; ++t) {
        nextReplies(replies, ++uptime);
        const double start = benchSeconds();
        for (uint32_t f = 0; f < FORMS; ++f) {
            nv::message m;
            if (m.unflatten(replies[f]))
                bench.holders[f]->onGetReply(m);
        }
        dispatchPending(5000);
        bench.desk.paintNow();
        const double ms = (benchSeconds() - start) * 1e3;
        if (t == 0 || ms < ours)
            ours = ms;
    }
    bench.close();

    PlainForms plain(bench.desk.main->getHandle());
    dispatchPending(5000);
    double theirs = 0;
    char text[64];
    for (int t = 0; t < TICKS; ++t) {
        nextReplies(replies, ++uptime);
        const double start = benchSeconds();
        for (uint32_t f = 0; f < FORMS; ++f) {
            nv::message m;
            if (!m.unflatten(replies[f]))
                continue;
            for (uint32_t i = 1; i <= 6; ++i) {
                snprintf(text, sizeof text, "%u", m.getU32(nv::FIELD_U32 | i, 0));
                plain.set(f, i - 1, text);
            }
            plain.set(f, 6, m.getString(nv::FIELD_STRING | 7, string()).c_str());
            plain.set(f, 7, m.getString(nv::FIELD_STRING | 8, string()).c_str());
            snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(m.getU64(nv::FIELD_U64 | 9, 0)));
            plain.set(f, 8, text);
            snprintf(text, sizeof text, "%u", m.getU32(status_forms::UPTIME_FIELD, 0));
            plain.set(f, 9, text);
        }
        dispatchPending(5000);
        bench.desk.paintNow();
        const double ms = (benchSeconds() - start) * 1e3;
        if (t == 0 || ms < theirs)
            theirs = ms;
    }
    printComparison("status tick under Wine, " + std::to_string(FORMS) +
                        " form windows of 10 fields and a 2-curve graph",
                    ours, "the replies set into as many plain edit windows", theirs, "ms");

    bench.desk.close();
    clearServices();
    destroyLooper();
    return 0;
}
