// IWindow: construction, the native window and its link to the object, text,
// destruction.
#include "kwt/window/iwindow.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/assertion.h"
#include "foundation/stream.h"
#include "kwt/app/program_instance.h"
#include "kwt/window/null_window.h"
#include "kwt/window/window_class.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"
#include "kwt/window/window_notifier.h"
#include "kwt/window/window_state.h"
#include "kwt/window/wide_text.h"

// The toolkit keeps its own focus and capture records, since lightweight windows share one native
// handle. They are plain pointers that hold no reference, so giveUpFocusAndCapture has to clear
// them before a window goes away.
IWindow* WindowInternals::focusWindow = nullptr;
IWindow* WindowInternals::captureWindow = nullptr;
unsigned int WindowInternals::showPass = 0;
unsigned int WindowInternals::showDepth = 0;

void WindowInternals::addRef(IBase* b)
{
    if (b)
        b->addRef();
}

IWindow::IWindow() : unicode(false), windowState(new WindowState())
{
    WindowState* s = windowState;
    s->flags = FLAG_VISIBLE | FLAG_ENABLED;
    s->autoExpandBlock = 0;
    s->handle = nullptr;
    // onDestroy calls this procedure even when createNative found nothing to replace, so it must
    // not be null.
    s->previousProc = DefWindowProcA;
    s->accelerators = nullptr;
    s->index = 0;
    s->parent = nullptr;
    s->parentCounted = false;
    s->nativeCounted = false;
    s->children = nullptr;
    s->bounds = Rect(0, 0, 0, 0);
    s->laidOutPass = 0;
}

IWindow::~IWindow()
{
    WindowState* s = windowState;
    if (s->parent) {
        IWindow* p = s->parent;
        s->parent = nullptr;
        p->remove(this);
        if (s->parentCounted)
            p->release();
    }
    // The window property holds a plain pointer to this object; deleting it while still attached
    // would leave findWindow answering freed memory.
    ZV_ASSERT("kwt/window", s->handle == nullptr);
    if (s->children) {
        vector<IWindow*>* list = s->children;
        // Taken out of the state first, so code run by a child's release cannot change the list
        // during the loop.
        s->children = nullptr;
        for (IWindow* child : *list) {
            if (!child)
                continue;
            // This window is going: the child must not reach back to it.
            if (child->windowState->parent == this)
                child->windowState->parent = nullptr;
            child->release();
        }
        delete list;
    }
    if (s->accelerators)
        DestroyAcceleratorTable(s->accelerators);
    delete s;
}

// The flags are stored as an unsigned short, so a new flag has to fit in 16 bits.
void IWindow::setFlag(unsigned int flag, bool on)
{
    if (on)
        windowState->flags = static_cast<unsigned short>(windowState->flags | flag);
    else
        windowState->flags = static_cast<unsigned short>(windowState->flags & ~flag);
}

bool IWindow::hasFlag(unsigned int flag) { return (windowState->flags & flag) != 0; }

// Default virtual operations.
void IWindow::realize(IWindow*) {}
void IWindow::destroyed() {}
void IWindow::sysColorsChanged() {}
void IWindow::showingWindow(bool) {}
void IWindow::paint(IDC*) {}
bool IWindow::onLButtonDown(int, const Point&) { return false; }
bool IWindow::onLButtonUp(int, const Point&) { return false; }
bool IWindow::onLButtonDblClick(int, const Point&) { return false; }
bool IWindow::onRButtonDown(int, const Point&) { return false; }
bool IWindow::onRButtonUp(int, const Point&) { return false; }
bool IWindow::onMouseMove(int, const Point&) { return false; }
bool IWindow::onMouseWheel(int, const Point&, int) { return false; }

HCURSOR IWindow::getCursor(const Point&)
{
    static HCURSOR arrow = nullptr;
    if (!arrow)
        arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    return arrow;
}

void IWindow::activate() {}
void IWindow::onFocusLost() {}

void IWindow::onChildFocus(IWindow*)
{
    // The parent is told of this window, not of the inner child, so it learns which of its own
    // children leads to the focus. The climb ends at a top window.
    if (windowState->parent && !isTopWindow())
        windowState->parent->onChildFocus(this);
}

bool IWindow::onKeyDown(int, int) { return false; }
bool IWindow::onKeyUp(int, int) { return false; }

bool IWindow::onChar(char c, int flags)
{
    // Through unsigned char a negative character keeps its byte value: a char of -23 is sent as
    // 233, not as a huge sign-extended number.
    Reference<IEvent> event(
        createMsgEvent(this, static_cast<WPARAM>(static_cast<unsigned char>(c)), static_cast<LPARAM>(flags)));
    getWindowNotifier()->notify(this, WM_CHAR, 0, event);
    return false;
}

void* IWindow::cast(unsigned int id)
{
    if (id == TYPE_ID)
        return this;
    return nullptr;
}

bool IWindow::onMsg(unsigned int, WPARAM, LPARAM, LRESULT*) { return false; }
void IWindow::add(IWindow* child) { addBefore(child, nullptr); }
bool IWindow::isTopWindow() { return false; }
IWindow* IWindow::getTooltipWindow(const Point&) { return nullptr; }
bool IWindow::createDragImage(IDragContext*, const Point&) { return false; }
void IWindow::layout() {}
Point IWindow::computeSize(int, int) { return Point(0, 0); }
int IWindow::getBaseline(int height) { return height; }
void IWindow::dpiChanged() {}

void IWindow::doDpiChange()
{
    dpiChanged();
    for (IWindow* child = getChild(nullptr); child; child = getChild(child))
        child->doDpiChange();
}

bool IWindow::isMaximized() { return false; }
void IWindow::maximize(bool) {}
Rect IWindow::getRestoreBounds() { return getBounds(); }
Color IWindow::getBackground() { return SysColor(COLOR_BTNFACE); }
Color IWindow::getForeground() { return SysColor(COLOR_BTNTEXT); }
void IWindow::setBackground(const Color&) {}
void IWindow::setForeground(const Color&) {}

unsigned int IWindow::getDialogCode(MSG* msg)
{
    // A native control answers for itself. A lightweight window must not ask, because its handle
    // is the parent's and the reply would describe the parent.
    if (windowState->handle && !hasFlag(FLAG_LIGHTWEIGHT))
        return static_cast<unsigned int>(
            SendMessageA(windowState->handle, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
    return hasFlag(FLAG_TAB_STOP) ? 0 : DLGC_STATIC;
}

// Creation.
void IWindow::create(IWindow* parent)
{
    // This comes before the children, whose native or lightweight windows are built on this
    // window's handle.
    realize(parent);
    if (windowState->children) {
        // List and size are read again in each round, because creating a child can change the list
        // or take it away.
        for (uint32_t i = 0; windowState->children && i < windowState->children->size(); ++i) {
            IWindow* child = (*windowState->children)[i];
            if (!child)
                continue;
            child->create(this);
            // The child's kind is known only after its create, as createLightweight sets the flag
            // during realize.
            if (child->hasFlag(FLAG_LIGHTWEIGHT)) {
                setFlag(FLAG_HAS_LIGHTWEIGHT_CHILDREN, true);
                if (!hasFlag(FLAG_LIGHTWEIGHT))
                    setFlag(FLAG_OWN_PAINT, true);
            }
        }
    }
    IWindow* p = windowState->parent;
    // A window without a parent, and a top window even with one, counts its surroundings as shown;
    // others follow the parent's state.
    parentVisibilityChanged(!p || isTopWindow() ? true : p->isShown());
}

bool IWindow::createWindow(IWindow* parent, const string& className, unsigned int style, unsigned int exStyle,
                           void* param, bool wantUnicode)
{
    return createNative(parent ? parent->getHandle() : nullptr, parent, className, style, exStyle, param, wantUnicode);
}

bool IWindow::createMessageWindow(const string& className)
{
    return createNative(HWND_MESSAGE, nullptr, className, 0, 0, nullptr, false);
}

bool IWindow::createNative(HWND nativeParent, IWindow* parent, const string& className, unsigned int style,
                           unsigned int exStyle, void* param, bool wantUnicode)
{
    unicode = wantUnicode;
    void* creationParam = param ? param : static_cast<void*>(this);
    const Rect& b = windowState->bounds;
    // The window starts hidden whatever style was asked for; create settles visibility after the
    // children have been made.
    style &= ~static_cast<unsigned int>(WS_VISIBLE);
    // The native window's reference is taken before the window exists: a
    // creation that fails after WM_NCCREATE attached this object is ended by
    // Windows with WM_NCDESTROY, which gives that reference back.
    if (!windowState->nativeCounted) {
        addRef();
        windowState->nativeCounted = true;
    }
    HWND h;
    if (!unicode) {
        h = CreateWindowExA(exStyle, className.c_str(), windowState->text.c_str(), style, b.left, b.top,
                            b.right - b.left, b.bottom - b.top, nativeParent, nullptr, programInstance, creationParam);
    } else {
        logStream << "create unicode window" << endl;
        wchar_t* wideClass = toWide(className);
        wchar_t* wideText = toWide(windowState->text);
        h = CreateWindowExW(exStyle, wideClass, wideText, style, b.left, b.top, b.right - b.left, b.bottom - b.top,
                            nativeParent, nullptr, programInstance, creationParam);
        free(wideClass);
        free(wideText);
    }
    if (!h) {
        logStream << "ERROR: createWindow failed error=" << static_cast<unsigned int>(GetLastError()) << endl;
        // Clears a handle that may have been attached during the failed creation and is dead by
        // now.
        windowState->handle = nullptr;
        dropNativeReference();
        return false;
    }
    attachTo(h, true);
    takeParent(parent);
    WNDPROC current = reinterpret_cast<WNDPROC>(getLong(GWLP_WNDPROC));
    // A system class such as EDIT brings its own procedure, which is kept for later calls and
    // replaced by windowProc. A window that already runs windowProc is left alone: saving that as
    // previousProc would send onDestroy's WM_DESTROY straight back into it.
    if (current != IWindow::windowProc) {
        windowState->previousProc = current;
        setLong(GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(IWindow::windowProc));
    }
    // From here the native window holds the text, and getText and setText go to it.
    windowState->text = string();
    if (!hasFlag(FLAG_ENABLED))
        setEnabled(false);
    return true;
}

bool IWindow::createCanvas(IWindow* parent, unsigned int style, unsigned int exStyle, bool doubleClicks, void* param)
{
    const char* name = registerCanvasClass(doubleClicks);
    return createWindow(parent, string(name), style, exStyle, param, false);
}

bool IWindow::createLightCanvas(IWindow* parent, unsigned int style, unsigned int exStyle)
{
    setFlag(FLAG_OWN_PAINT, true);
    return createCanvas(parent, style, exStyle, true, nullptr);
}

bool IWindow::createPane(IWindow* parent)
{
    const char* name = registerPaneClass();
    return createWindow(parent, string(name), WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, nullptr, false);
}

bool IWindow::createLightweight(IWindow* parent)
{
    if (!parent)
        return false;
    takeParent(parent);
    // Plays the part of the native window's reference, and destroy gives it back.
    addRef();
    setFlag(FLAG_LIGHTWEIGHT, true);
    // The handle is borrowed and copied just once, so the parent must be realized before this
    // call.
    windowState->handle = parent->windowState->handle;
    return true;
}

bool IWindow::createAlienWindow(IWindow* parent, HWND handle)
{
    attachTo(handle, false);
    takeParent(parent);
    return true;
}

void IWindow::dropNativeReference()
{
    if (!windowState->nativeCounted)
        return;
    // Cleared before the release, which may delete the object; the flag also keeps a second call
    // from releasing twice.
    windowState->nativeCounted = false;
    release();
}

void IWindow::takeParent(IWindow* parent)
{
    if (!parent)
        return;
    // The new parent is counted before the old one is released, so taking the same parent again
    // cannot bring its count to zero in between.
    parent->addRef();
    if (windowState->parentCounted && windowState->parent)
        windowState->parent->release();
    windowState->parent = parent;
    windowState->parentCounted = true;
}

void IWindow::dropParent()
{
    IWindow* p = windowState->parent;
    bool counted = windowState->parentCounted;
    windowState->parent = nullptr;
    windowState->parentCounted = false;
    if (p && counted)
        p->release();
}

HWND IWindow::getHandle()
{
    ZV_ASSERT("kwt/window", windowState->handle != nullptr);
    return windowState->handle;
}

void IWindow::attachTo(HWND handle, bool setProperty)
{
    if (windowState->handle == handle)
        return;
    detach();
    windowState->handle = handle;
    if (handle && setProperty)
        SetPropA(handle, windowPropertyName(), static_cast<HANDLE>(this));
}

void IWindow::detach()
{
    HWND h = windowState->handle;
    // A lightweight window must not touch its parent's property, and a handle that does not run
    // windowProc is left alone. The handle is cleared only afterwards, because getLong needs it.
    if (h && !hasFlag(FLAG_LIGHTWEIGHT) && reinterpret_cast<WNDPROC>(getLong(GWLP_WNDPROC)) == IWindow::windowProc)
        RemovePropA(h, windowPropertyName());
    windowState->handle = nullptr;
}

IWindow* IWindow::findWindow(HWND handle)
{
    if (!handle || !windowPropertyName())
        return nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(handle, &pid);
    // A pointer stored by another process would mean nothing in this address space, so such
    // windows answer null.
    if (pid != windowPropertyProcess())
        return nullptr;
    return static_cast<IWindow*>(GetPropA(handle, windowPropertyName()));
}

LONG_PTR IWindow::getLong(int index)
{
    HWND h = getHandle();
    return unicode ? GetWindowLongPtrW(h, index) : GetWindowLongPtrA(h, index);
}

void IWindow::setLong(int index, LONG_PTR value)
{
    HWND h = getHandle();
    if (!unicode) {
        SetWindowLongPtrA(h, index, value);
        return;
    }
    // A Unicode window keeps its own procedure: subclassing it through the
    // ANSI procedure would garble its text.
    if (index == GWLP_WNDPROC)
        return;
    SetWindowLongW(h, index, static_cast<LONG>(value));
}

unsigned int IWindow::getStyle() { return static_cast<unsigned int>(getLong(GWL_STYLE)); }
void IWindow::setStyle(int style) { setLong(GWL_STYLE, style); }
unsigned int IWindow::getExStyle() { return static_cast<unsigned int>(getLong(GWL_EXSTYLE)); }

string IWindow::getClass()
{
    char name[256];
    int n = GetClassNameA(getHandle(), name, 256);
    return n > 0 ? string(name, static_cast<uint32_t>(n)) : string();
}

LRESULT IWindow::sendMessage(unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(getHandle(), msg, wParam, lParam);
}

bool IWindow::postMessage(unsigned int msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessageA(getHandle(), msg, wParam, lParam) != 0;
}

void IWindow::addDestroyListener(EventListener* listener)
{
    getWindowNotifier()->addListener(this, listener, WM_DESTROY, 0);
}

void IWindow::removeDestroyListener(EventListener* listener)
{
    getWindowNotifier()->removeListener(this, listener, WM_DESTROY, 0);
}

// Text.
string IWindow::getText()
{
    HWND h = windowState->handle;
    // A lightweight window's handle is its parent's, so asking it would give the parent's text.
    if (!h || hasFlag(FLAG_LIGHTWEIGHT))
        return windowState->text;
    // The length may be greater than the text that is then copied, so the result is cut to n, the
    // count really read.
    int length = GetWindowTextLengthA(h);
    if (length <= 0)
        return string();
    if (!unicode) {
        char* buffer = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
        if (!buffer)
            return string();
        int n = GetWindowTextA(h, buffer, length + 1);
        string result(buffer, static_cast<uint32_t>(n > 0 ? n : 0));
        free(buffer);
        return result;
    }
    wchar_t* buffer = static_cast<wchar_t*>(malloc((static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
    if (!buffer)
        return string();
    int n = GetWindowTextW(h, buffer, length + 1);
    string result = fromWide(buffer, static_cast<unsigned int>(n > 0 ? n : 0));
    free(buffer);
    return result;
}

void IWindow::setText(const string& text)
{
    HWND h = windowState->handle;
    if (!h || hasFlag(FLAG_LIGHTWEIGHT)) {
        windowState->text = text;
        return;
    }
    if (!unicode) {
        SetWindowTextA(h, text.c_str());
        return;
    }
    wchar_t* wide = toWide(text);
    SetWindowTextW(h, wide);
    free(wide);
}

string IWindow::getTrimmedText()
{
    string text = getText();
    const char* p = text.c_str();
    uint32_t begin = 0;
    uint32_t end = text.length();
    // Only spaces and tabs at the ends go. For two spaces, "a b" and a tab, begin stops at 2 and
    // end at 5, which leaves the three characters of "a b".
    while (begin < end && (p[begin] == ' ' || p[begin] == '\t'))
        ++begin;
    while (end > begin && (p[end - 1] == ' ' || p[end - 1] == '\t'))
        --end;
    if (begin == end)
        return string();
    return string(p + begin, end - begin);
}

// Destruction.
void IWindow::notifyDestroyed()
{
    // Listeners hear of the end first and are then removed, so no registration remains under a
    // pointer that may soon be freed.
    Reference<IEvent> event(createWindowEvent(this, WM_DESTROY, 0));
    getWindowNotifier()->notify(this, WM_DESTROY, 0, event);
    getWindowNotifier()->removeWindow(this);
}

void IWindow::giveUpFocusAndCapture()
{
    // The record is cleared before the system call, because SetFocus and ReleaseCapture send
    // messages at once and a handler must not find this window still on record.
    if (WindowInternals::focusWindow == this) {
        WindowInternals::focusWindow = nullptr;
        SetFocus(nullptr);
        onFocusLost();
    }
    if (WindowInternals::captureWindow == this) {
        WindowInternals::captureWindow = nullptr;
        ReleaseCapture();
    }
}

void IWindow::destroy()
{
    // For a native window this only asks Windows to destroy it; the object's own cleanup runs in
    // onDestroy, in answer to WM_DESTROY. The rest of this function does that work for a
    // lightweight window, which gets no such message.
    if (!hasFlag(FLAG_LIGHTWEIGHT)) {
        if (windowState->handle && !DestroyWindow(windowState->handle))
            logStream << "DestroyWindow failed " << static_cast<unsigned int>(GetLastError()) << endl;
        return;
    }
    if (hasFlag(FLAG_DESTROYED))
        return;
    // The releases below may drop the last other reference, so this one keeps the object alive
    // until the end.
    Reference<IWindow> keep(this);
    notifyDestroyed();
    setFlag(FLAG_DESTROYED, true);
    destroyChildren();
    giveUpFocusAndCapture();
    destroyed();
    IWindow* p = windowState->parent;
    if (p) {
        p->remove(this);
        windowState->handle = nullptr;
        dropParent();
        // Gives back the reference taken by createLightweight.
        release();
    }
}

LRESULT IWindow::onDestroy(WPARAM wParam, LPARAM lParam)
{
    Reference<IWindow> keep(this);
    notifyDestroyed();
    // The previous procedure runs while the handle is still attached, since detach clears it
    // later; its result is saved to be returned.
    LRESULT result = CallWindowProcA(windowState->previousProc, windowState->handle, WM_DESTROY, wParam, lParam);
    setFlag(FLAG_DESTROYED, true);
    giveUpFocusAndCapture();
    destroyChildren();
    destroyed();
    detach();
    IWindow* p = windowState->parent;
    if (p) {
        p->remove(this);
        dropParent();
    }
    // The reference that stood for the native window: WM_NCDESTROY no longer
    // finds this object once it is detached.
    dropNativeReference();
    return result;
}

void IWindow::destroyChildren()
{
    vector<IWindow*>* list = windowState->children;
    if (!list)
        return;
    // With the list gone from the state, a child's call to remove on this window finds nothing to
    // alter under the loops.
    windowState->children = nullptr;
    for (uint32_t i = 0; i < list->size(); ++i) {
        IWindow* child = (*list)[i];
        // Windows sends nothing to lightweight children, so they are ended by hand. Native
        // children are destroyed by Windows itself after the parent's WM_DESTROY.
        if (child && child->hasFlag(FLAG_LIGHTWEIGHT))
            child->destroy();
    }
    // A separate pass, so that the siblings are all still held while a lightweight child is being
    // destroyed.
    for (uint32_t i = 0; i < list->size(); ++i)
        if ((*list)[i])
            (*list)[i]->release();
    delete list;
}
