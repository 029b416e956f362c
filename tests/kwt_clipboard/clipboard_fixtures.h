#pragma once
// Windows, hooks and clipboard helpers shared by the clipboard, drag and
// drop and hosting tests.
#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/window/iwindow.h"
#include "tests/support/gui_pump.h"

// A top-level canvas that keeps the mouse moves it receives.
class TestWindow : public IWindow {
public:
    explicit TestWindow(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    Point computeSize(int w, int h) override { return w == 16384 ? Point(w, h) : Point(0, 0); }
    bool onMsg(unsigned int msg, WPARAM w, LPARAM l, LRESULT*) override
    {
        if (msg == WM_MOUSEMOVE)
            moves.push_back({w, Point(GET_X_LPARAM_(l), GET_Y_LPARAM_(l))});
        return false;
    }
    static int GET_X_LPARAM_(LPARAM l) { return static_cast<short>(LOWORD(l)); }
    static int GET_Y_LPARAM_(LPARAM l) { return static_cast<short>(HIWORD(l)); }

    struct Move {
        WPARAM keys;
        Point at;
    };
    std::vector<Move> moves;
};

// Makes and realizes a test window; only a drag needs it on the screen.
// Tests leave their windows to the end of the process: Wine takes two
// seconds to destroy each top-level window here.
Reference<TestWindow> openWindow(Rect r, bool shown = false);

// The private payload format of these tests.
unsigned int payloadFormat();
// A text no other run of these tests uses.
std::string uniqueToken(const char* what);

// Copy hooks live as long as the clipboard holds data that names them, so
// tests hold them through references. Paste hooks live on the test's stack:
// the stack's own reference keeps the drop targets' references from deleting
// them.
class CopyHooks : public ICopyHooks {
public:
    bool copy(IBase* source, IDataObject* data) override;
    bool commit(IDataObject*) override
    {
        ++commits;
        return commitAnswer;
    }
    void dataReleased() override { ++released; }

    std::string payload; // empty: nothing to copy
    bool commitAnswer = true;
    int copies = 0;
    int commits = 0;
    int released = 0;
    IBase* lastSource = nullptr;
};

class PasteHooks : public IPasteHooks {
public:
    PasteHooks() { addRef(); }
    unsigned int canPaste(IBase* target, IDataObject* data, const Point& where) override;
    bool paste(IBase* target, IDataObject* data, const Point& where) override;
    void dragLeft(IBase*, IDataObject*) override { ++leaves; }

    unsigned int effect = DROPEFFECT_COPY;
    bool pasteAnswer = true;
    std::vector<Point> asked;
    // What the last paste saw.
    int pastes = 0;
    int leaves = 0;
    std::string payload;
    std::string text;
    bool local = false;
    unsigned int dropEffect = 0;
    // The source window's handle as the data carried it, and its size.
    unsigned long long sourceHandle = 0;
    size_t sourceSize = 0;
    Point where;
    IBase* target = nullptr;
};

// The payload and text formats of a data object, empty when absent.
std::string readPayload(IDataObject* data);
std::string readText(IDataObject* data);

// Clipboard access that tolerates other programs holding it for a moment.
bool openClipboardBriefly(HWND owner);
// CF_TEXT of the system clipboard, read as any other program reads it.
std::string systemClipboardText();
// Whether a window of this process owns the system clipboard.
bool ownClipboard();

// Pumps until the predicate holds or the bound runs out.
bool pumpFor(unsigned int ms, bool (*done)(void*) = nullptr, void* context = nullptr);
