/*
 * Supplies windows, recording hooks and readers for the clipboard tests. A copy hook writes its
 * payload under a private format and as CF_TEXT, and a paste hook reads both back and notes what
 * else the data carries, so a test can compare the two ends. System clipboard access goes through
 * a retrying open, and waiting is done by pumping messages.
 */
#include "tests/kwt_clipboard/clipboard_fixtures.h"

#include <stdio.h>
#include <string.h>

#include "kwt/app/application.h"
#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/clipboard_formats.h"
#include "kwt/clipboard/window_handles.h"

Reference<TestWindow> openWindow(Rect r, bool shown)
{
    Reference<TestWindow> w(new TestWindow(r));
    w->create(nullptr);
    if (shown) {
        // Shown without activation, so opening a test window does not take the focus.
        ShowWindow(w->getHandle(), SW_SHOWNOACTIVATE);
        UpdateWindow(w->getHandle());
    }
    pumpPending();
    return w;
}

unsigned int payloadFormat()
{
    // Registered once per process; Windows returns the same number for the same name, so separate
    // processes agree on it.
    static unsigned int format = RegisterClipboardFormatA("Zorvel Test Payload");
    return format;
}

std::string uniqueToken(const char* what)
{
    static unsigned int serial;
    char text[128];
    // The process id and tick count tell runs apart, and the serial tells apart calls within one
    // tick. Text beyond 127 characters is cut off.
    snprintf(text, sizeof text, "%s-%lu-%lu-%u", what, static_cast<unsigned long>(GetCurrentProcessId()),
             static_cast<unsigned long>(GetTickCount()), ++serial);
    return text;
}

bool CopyHooks::copy(IBase* source, IDataObject* data)
{
    ++copies;
    lastSource = source;
    // An empty payload still counts as a call but leaves the data object untouched.
    if (payload.empty())
        return false;
    std::string bytes = payload;
    // The extra byte includes the terminating zero, so "abc" is stored as 4 bytes.
    return setData(data, payloadFormat(), &bytes[0], static_cast<unsigned int>(bytes.size() + 1)) &&
           setData(data, CF_TEXT, &bytes[0], static_cast<unsigned int>(bytes.size() + 1));
}

unsigned int PasteHooks::canPaste(IBase*, IDataObject*, const Point& at)
{
    asked.push_back(at);
    return effect;
}

bool PasteHooks::paste(IBase* t, IDataObject* data, const Point& at)
{
    ++pastes;
    target = t;
    where = at;
    payload = readPayload(data);
    text = readText(data);
    local = isLocalCopy(data);
    DWORD preferred = 0;
    dropEffect = getData(data, getDropEffectFormat(), &preferred, sizeof preferred) ? preferred : 0;
    STGMEDIUM medium;
    if (getData(data, getSourceFormat(), &medium)) {
        sourceSize = GlobalSize(medium.hGlobal);
        sourceHandle = 0;
        // At most 8 bytes fit the target. It is zeroed first, so a 4-byte handle leaves the upper
        // half zero.
        memcpy(&sourceHandle, GlobalLock(medium.hGlobal), sourceSize < 8 ? sourceSize : 8);
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
    }
    return pasteAnswer;
}

static std::string readString(IDataObject* data, unsigned int format)
{
    STGMEDIUM medium;
    if (!getData(data, format, &medium))
        return "";
    std::string out;
    if (medium.tymed == TYMED_HGLOBAL) {
        const char* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
        if (bytes) {
            // The block's size bounds the search, because a block need not end in a zero.
            out.assign(bytes, strnlen(bytes, GlobalSize(medium.hGlobal)));
            GlobalUnlock(medium.hGlobal);
        }
    }
    ReleaseStgMedium(&medium);
    return out;
}

std::string readPayload(IDataObject* data) { return readString(data, payloadFormat()); }
std::string readText(IDataObject* data) { return readString(data, CF_TEXT); }

bool openClipboardBriefly(HWND owner)
{
    // A hundred tries 20 ms apart wait about two seconds.
    for (int i = 0; i < 100; ++i) {
        if (OpenClipboard(owner))
            return true;
        Sleep(20);
    }
    return false;
}

std::string systemClipboardText()
{
    std::string out;
    if (!openClipboardBriefly(nullptr))
        return "(clipboard busy)";
    // The block belongs to the clipboard: it must be copied before CloseClipboard() and is not
    // freed here.
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block) {
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        if (bytes) {
            out.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return out;
}

bool ownClipboard()
{
    HWND owner = GetClipboardOwner();
    // Without an owner this stays 0, which does not match the current process.
    DWORD process = 0;
    if (owner)
        GetWindowThreadProcessId(owner, &process);
    return process == GetCurrentProcessId();
}

bool pumpFor(unsigned int ms, bool (*done)(void*), void* context)
{
    DWORD start = GetTickCount();
    for (;;) {
        pumpPending();
        if (done && done(context))
            return true;
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
        // ms. At the bound the predicate gets a last chance; without one, running out the time
        // counts as success.
        if (GetTickCount() - start >= ms)
            return done ? done(context) : true;
        // Sleeps until a message arrives or 10 ms pass, so a predicate that depends on no message
        // is still polled.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
