/*
 * Gives a window its life in a fixed order. create calls realize, where a subclass makes its
 * native window or, through createLightweight, shares its parent's; the children are created next
 * and visibility is settled last. The virtual functions are the points a subclass overrides, many
 * with empty defaults, while the other functions work on the WindowState that the object owns.
 * References keep the tree alive: a window holds its children, a child can hold its parent, and a
 * native window holds its object until destruction gives that reference back.
 */
#pragma once
// The base of every window, pane and widget: a native window or a lightweight
// rectangle inside its parent's native window, with the toolkit's own child
// order, focus, capture, layout and visibility on top of Windows.
#include <windows.h>

#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "foundation/vector.h"

class IDC;
class ICursor;
class IDragContext;
class IBoundsContext;
class EventListener;
struct WindowState;

class IWindow : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_WINDOW };

    // Window flags, from the lowest bit up.
    enum Flag {
        // Set in the course of destruction; a second destroy of a lightweight window sees it and
        // returns.
        FLAG_DESTROYED = 1 << 0,
        FLAG_VISIBLE = 1 << 1,
        FLAG_SHOWN = 1 << 2,
        // May be cleared before there is a native window; createNative then calls
        // setEnabled(false) once the window exists.
        FLAG_ENABLED = 1 << 3,
        // With this flag the stored handle belongs to the parent, so code that changes or destroys
        // the native window must test it first.
        FLAG_LIGHTWEIGHT = 1 << 4,
        FLAG_HAS_LIGHTWEIGHT_CHILDREN = 1 << 5,
        // Set for light canvases, and for a native window as soon as create meets a lightweight
        // child in it.
        FLAG_OWN_PAINT = 1 << 6,
        // Without it, getDialogCode answers DLGC_STATIC for a lightweight or unrealized window.
        FLAG_TAB_STOP = 1 << 7,
        FLAG_AUTO_EXPAND = 1 << 8,
    };

    IWindow();

    // The virtual table, in its fixed order.
    virtual void realize(IWindow* parent);
    // Runs late in destruction, when focus, capture and children have been given up but the handle
    // is still set and a local reference still keeps the object alive.
    virtual void destroyed();
    virtual void sysColorsChanged();
    virtual void showingWindow(bool shown);
    virtual void paint(IDC* dc);
    virtual bool onLButtonDown(int keys, const Point& point);
    virtual bool onLButtonUp(int keys, const Point& point);
    virtual bool onLButtonDblClick(int keys, const Point& point);
    virtual bool onRButtonDown(int keys, const Point& point);
    virtual bool onRButtonUp(int keys, const Point& point);
    virtual bool onMouseMove(int keys, const Point& point);
    virtual bool onMouseWheel(int keys, const Point& point, int delta);
    virtual HCURSOR getCursor(const Point& point);
    virtual void activate();
    virtual void onFocus();
    virtual void onFocusLost();
    virtual void onChildFocus(IWindow* child);
    virtual bool onKeyDown(int key, int flags);
    virtual bool onKeyUp(int key, int flags);
    virtual bool onChar(char c, int flags);
    virtual ~IWindow();
    virtual void doRelayout();
    void* cast(unsigned int id) override;
    virtual bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void addBefore(IWindow* child, IWindow* before);
    virtual void add(IWindow* child);
    virtual void remove(IWindow* child);
    virtual bool isTopWindow();
    virtual IWindow* getTooltipWindow(const Point& point);
    virtual bool createDragImage(IDragContext* context, const Point& point);
    virtual void layout();
    virtual Point computeSize(int width, int height);
    virtual int getBaseline(int height);
    // The hook for one window alone; doDpiChange runs it and then goes down to the children, so an
    // override of this one need not visit them.
    virtual void dpiChanged();
    virtual void doDpiChange();
    virtual void setEnabled(bool enabled);
    virtual bool setBounds(IBoundsContext* context, const Rect& r, int flags);
    virtual bool isMaximized();
    virtual void maximize(bool maximized);
    virtual Rect getRestoreBounds();
    virtual string getText();
    virtual void setText(const string& text);
    virtual Color getBackground();
    virtual Color getForeground();
    virtual void setBackground(const Color& color);
    virtual void setForeground(const Color& color);
    virtual unsigned int getDialogCode(MSG* msg);

    // Creation and the native window.
    void create(IWindow* parent);
    // A parent passed here must already have a handle, because getHandle asserts it. WS_VISIBLE is
    // removed from the style, and a null param is replaced by this object. False means that no
    // window was made, with the reason in the log.
    bool createWindow(IWindow* parent, const string& className, unsigned int style, unsigned int exStyle, void* param,
                      bool unicode);
    // A window that only carries messages (sockets, timers, replies): the
    // system gives it no place on the desktop and no display window.
    bool createMessageWindow(const string& className);
    bool createCanvas(IWindow* parent, unsigned int style, unsigned int exStyle, bool doubleClicks, void* param);
    bool createLightCanvas(IWindow* parent, unsigned int style, unsigned int exStyle);
    bool createPane(IWindow* parent);
    // Fails without a parent. Takes a reference on the object itself that destroy gives back.
    bool createLightweight(IWindow* parent);
    // Wraps a handle made elsewhere: it sets no window property, so it does not let findWindow
    // lead from the handle to this object, and it takes no native reference.
    bool createAlienWindow(IWindow* parent, HWND handle);
    // Asserts that there is a handle; a caller that may run before realize must ask isRealized
    // first.
    HWND getHandle();
    void attachTo(HWND handle, bool setProperty);
    void detach();
    // Answers null for a null handle and for a window of another process.
    static IWindow* findWindow(HWND handle);
    LONG_PTR getLong(int index);
    void setLong(int index, LONG_PTR value);
    unsigned int getStyle();
    void setStyle(int style);
    unsigned int getExStyle();
    string getClass();
    LRESULT sendMessage(unsigned int msg, WPARAM wParam, LPARAM lParam);
    bool postMessage(unsigned int msg, WPARAM wParam, LPARAM lParam);
    void destroy();
    void destroyChildren();
    void addDestroyListener(EventListener* listener);
    void removeDestroyListener(EventListener* listener);
    bool isUnicode() const { return unicode; }

    // Text.
    string getTrimmedText();

    // Child tree.
    IWindow* getParent();
    IWindow* getTopParent();
    // Null starts the walk, and passing in the last answer moves it on until null ends it, as
    // doDpiChange does.
    IWindow* getChild(IWindow* after);
    IWindow* getLastChild();
    unsigned int getChildrenCount();
    void getVisibleChildren(vector<IWindow*>& out);
    void compactChildren();
    unsigned int getZOrder();
    bool setZOrder(unsigned int pos);

    // Geometry.
    Rect getBounds();
    Rect getClientAreaBounds();
    Point clientAreaToFrame(Point size);
    Point frameToClientArea(Point size);
    Point toScreen(Point p);
    Point fromScreen(Point p);
    IWindow* findChild(const Point& p);
    IWindow* findMouseWindow(const Point& p);
    static IWindow* findWindowAt(Point screenPoint);
    bool getWindowPlacement(void* placement);
    bool setWindowPlacement(void* placement);
    bool isMinimized();
    void setAutoExpand(bool on);
    void blockAutoExpand(bool block);
    void relayout();

    // Visibility, painting, input.
    bool setVisible(bool visible);
    bool isVisible();
    bool isShown();
    bool isRealized();
    bool isEnabled();
    bool isLightweight();
    bool hasFlag(unsigned int flag);
    bool invalidate(const Rect& r, bool erase);
    bool invalidate(bool erase);
    void update();
    void paintAll(IDC* dc);
    void lockUpdate();
    void unlockUpdate();
    void vScroll(int dy, const Rect& area, int flags);
    void hScroll(int dx, const Rect& area, int flags);
    bool requestFocus();
    bool hasFocus();
    static IWindow* getFocusWindow();
    void captureCursor();
    void releaseCursor();
    bool hasCapturedCursor();
    static IWindow* getCaptureWindow();
    void showCursor(bool show);
    void updateCursor(WPARAM wParam, LPARAM lParam);
    bool isActive();
    void activateTopParent();
    void createAccelerators(const vector<ACCEL>& entries);
    bool translateAccelerator(MSG* msg);
    bool hasTabStop();
    void setTabStop(bool on);
    void parentVisibilityChanged(bool parentShown);

    // Window procedure and message routing.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool processDefaultMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A pointer to one of the virtual mouse functions; a call through it still reaches the
    // subclass's override.
    typedef bool (IWindow::*MouseHandler)(int keys, const Point& point);
    bool processMouseMsg(int keys, const Point& point, MouseHandler handler);
    bool processMouseWheel(int keys, const Point& point, int delta);

protected:
    bool onGetMinMaxInfo(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onWindowPosChanged(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onSysColorChange(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onDpiChanged(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onPaint(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onSetFocus(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onKillFocus(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onCommand(WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool onCtlColor(WPARAM wParam, LPARAM lParam, LRESULT* result);
    LRESULT onDestroy(WPARAM wParam, LPARAM lParam);

    WindowState* state() { return windowState; }

private:
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;

    void setFlag(unsigned int flag, bool on);
    void giveUpFocusAndCapture();
    void takeParent(IWindow* parent);
    void dropParent();
    // Gives back the native window's reference, once.
    void dropNativeReference();
    bool createNative(HWND nativeParent, IWindow* parent, const string& className, unsigned int style,
                      unsigned int exStyle, void* param, bool wantUnicode);
    void notifyDestroyed();

    // Chosen anew by createNative; it decides between the A and W forms of the long and text
    // calls.
    bool unicode;
    // Owned: made in the constructor and deleted in the destructor.
    WindowState* windowState;

    friend struct WindowInternals;
};

// Free services beside the window.
void fitWindowInMonitor(Rect& r, const Point& minimum);
void centerWindow(IWindow* window, const Point& size, IWindow* over);
