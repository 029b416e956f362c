/*
 * Gives tests a small window tree to build and a record of what reached it. Frame is the native
 * top-level window, Box and DefaultBox are lightweight windows added below it, and Recorder
 * listens for events. A key posted to the Frame's handle by pressKey is routed to the focused Box,
 * which stores it. The public fields work in both directions: tests read the counters and vectors,
 * and set others to choose what an override answers.
 */
#pragma once
// Windows and helpers shared by the window toolkit tests.
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/event.h"
#include "kwt/app/application.h"
#include "kwt/app/default_button.h"
#include "kwt/window/iwindow.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"

// A lightweight window that records what reaches it.
class Box : public IWindow {
public:
    explicit Box(std::string n = "", Color c = Color(0, 0, 0)) : name(n), color(c) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    void layout() override { ++layouts; }
    // The arguments select the answer: (0, 0) the minimum, (-1, -1) the preferred size, others the
    // maximum.
    Point computeSize(int w, int h) override
    {
        if (w == 0 && h == 0)
            return minimum;
        if (w == -1 && h == -1)
            return preferred;
        return maximum;
    }
    void paint(IDC* dc) override;
    bool onLButtonDown(int, const Point& p) override
    {
        clicks.push_back(p);
        return consumeClicks;
    }
    void onFocus() override
    {
        ++focusGained;
        IWindow::onFocus();
    }
    void onFocusLost() override { ++focusLost; }
    bool onKeyDown(int key, int) override
    {
        keys.push_back(key);
        return consumeKeys;
    }
    bool onKeyUp(int key, int) override
    {
        keysUp.push_back(key);
        return consumeKeys;
    }
    bool onChar(char c, int flags) override
    {
        chars.push_back(c);
        // The base class still handles the character, but its answer is dropped; consumeKeys
        // decides.
        IWindow::onChar(c, flags);
        return consumeKeys;
    }
    bool onMouseWheel(int, const Point& p, int delta) override
    {
        // The stored point pairs the pointer's x with the wheel delta, not with its y.
        wheel.push_back(Point(p.x, delta));
        return true;
    }
    HCURSOR getCursor(const Point& p) override
    {
        ++cursorQueries;
        return cursor ? cursor : IWindow::getCursor(p);
    }
    unsigned int getDialogCode(MSG* msg) override
    {
        // 0xFFFFFFFF stands for "not set" and asks the base class; other values, 0 included, are
        // answered as they are.
        return dialogCode == 0xFFFFFFFFu ? IWindow::getDialogCode(msg) : dialogCode;
    }

    std::string name;
    Color color;
    Point minimum = Point(0, 0);
    Point preferred = Point(0, 0);
    Point maximum = Point(16384, 16384);
    int layouts = 0;
    int focusGained = 0;
    int focusLost = 0;
    bool consumeClicks = true;
    bool consumeKeys = true;
    unsigned int dialogCode = 0xFFFFFFFFu;
    std::vector<Point> clicks;
    std::vector<int> keys;
    std::vector<int> keysUp;
    std::vector<char> chars;
    std::vector<Point> wheel;
    HCURSOR cursor = nullptr;
    int cursorQueries = 0;
};

// A lightweight button that Enter presses when it is the default.
class DefaultBox : public Box, public IDefaultButton {
public:
    using Box::Box;
    void* cast(unsigned int id) override
    {
        if (id == IDefaultButton::TYPE_ID)
            return static_cast<IDefaultButton*>(this);
        return Box::cast(id);
    }
    bool isDefault() override { return isTheDefault; }
    void press() override { ++presses; }
    bool isTheDefault = false;
    int presses = 0;
};

// A top-level canvas window.
class Frame : public IWindow {
public:
    // The bounds are set at construction, so they are known before create makes the native window.
    explicit Frame(Rect r = Rect(40, 40, 360, 280)) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    // Only the query for the maximum gets a real answer, no limit; the others get (0, 0).
    Point computeSize(int w, int h) override { return w == 16384 ? Point(w, h) : Point(0, 0); }
    void layout() override
    {
        ++layouts;
        if (onLayout)
            onLayout(this);
    }
    void paint(IDC* dc) override;
    bool onMsg(unsigned int msg, WPARAM w, LPARAM l, LRESULT* result) override
    {
        // Recorded before the handler runs, so messages that it consumes are listed too.
        messages.push_back(msg);
        if (msgHandler)
            return msgHandler(msg, w, l, result);
        return false;
    }
    int layouts = 0;
    void (*onLayout)(Frame*) = nullptr;
    bool (*msgHandler)(unsigned int, WPARAM, LPARAM, LRESULT*) = nullptr;
    std::vector<unsigned int> messages;
};

// A listener that keeps every event it receives.
class Recorder : public EventListener {
public:
    void onEvent(IEvent* e) override
    {
        // The reference keeps the event alive after the call. It is stored before onCall runs, so
        // the callback already finds it in the list.
        events.push_back(Reference<IEvent>(e));
        if (onCall)
            onCall(this, e);
    }
    std::vector<Reference<IEvent>> events;
    void (*onCall)(Recorder*, IEvent*) = nullptr;
    void* context = nullptr;
};

// Pumps until the predicate holds or the bound runs out; answers the predicate.
bool pumpUntil(bool (*done)(void*), void* context, unsigned int boundMs);
// Posts a key press to a native window and pumps it through.
void pressKey(HWND hwnd, WPARAM key);
