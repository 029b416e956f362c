/*
 * Implements a child frame that draws its own caption, buttons and border and hands layout of its
 * content to an inner surrounded pane. Mouse messages run a small state machine: button down picks
 * a resize, close, maximize or move, mouse move carries it out, and button up ends it. Activation
 * and removal go through the parent workspace. Bounds are remembered in unscaled units, so that
 * they survive a DPI change, and are scaled again whenever the frame is placed.
 */
#include "kwt/mdi/mdi_pane.h"

#include "foundation/event.h"
#include "kwt/app/focus.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/mdi/frame_placement.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/mdi/resize_zone.h"
#include "kwt/panes/size_request.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/fit_rect.h"

namespace {

HCURSOR cursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

// The frame is a window of its own with the content pane as its child; the pane setters only
// forward to that child.
class MDIPane : public IMDIPane {
public:
    MDIPane(const string& title, int hgap, int vgap)
        : content(createSurroundedPane(hgap, vgap)), captionSize(0, 0), moving(false), doubleClickPending(false),
          moveCursorTimer(NO_TIMER), closePressed(false), maxPressed(false), resizeX(0), resizeY(0), maximized(false),
          relayoutTimer(NO_TIMER)
    {
        IWindow::setText(title);
        setVisible(false);
        // The content is visible from the start, so only the frame itself has to be shown later.
        content->setVisible(true);
        IWindow::add(content);
        moveCursorListener = createListener<MDIPane>(this, &MDIPane::onMoveCursorTimer);
        relayoutListener = createListener<MDIPane>(this, &MDIPane::onRelayoutTimer);
    }
    ~MDIPane() override
    {
        // The timer's listener calls back into this object, so a pending timer must go before the
        // object does.
        if (relayoutTimer != NO_TIMER)
            removeTimerByID(relayoutTimer);
    }

    void realize(IWindow* parent) override
    {
        createCanvas(parent, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, true, nullptr);
    }
    void* cast(unsigned int id) override
    {
        // The surrounded pane's id answers the content, not the frame. The frame's pointer is
        // converted to IMDIPane before it becomes void*, since callers cast it back to that type;
        // other ids are left to the content.
        if (id == IWindow::TYPE_ID || id == TYPE_ID || id == ISurroundedPane::TYPE_ID)
            return id == ISurroundedPane::TYPE_ID ? static_cast<void*>(content.get()) : static_cast<IMDIPane*>(this);
        return content->cast(id);
    }
    void destroyed() override
    {
        if (moveCursorTimer != NO_TIMER) {
            removeTimerByID(moveCursorTimer);
            moveCursorTimer = NO_TIMER;
        }
        // Comes last, because removeFrame gives up the workspace's reference to this frame.
        if (MDIWorkspace* w = workspaceOf())
            w->removeFrame(this);
    }
    HCURSOR getCursor(const Point& point) override
    {
        if (moving)
            return cursor(IDC_SIZEALL);
        if (closePressed)
            return cursor(IDC_ARROW);
        // During a resize the direction caught at button down stays in force, even when the
        // pointer has left the edge.
        Point z = resizeX || resizeY ? Point(resizeX, resizeY) : zoneAt(point);
        if (z.x && !z.y)
            return cursor(IDC_SIZEWE);
        // Equal signs mean top left (-1, -1) or bottom right (1, 1), which share one diagonal; (1,
        // -1) and (-1, 1) take the other.
        if (z.x && z.y)
            return cursor(z.x == z.y ? IDC_SIZENWSE : IDC_SIZENESW);
        if (z.y)
            return cursor(IDC_SIZENS);
        return cursor(IDC_ARROW);
    }
    void activate() override
    {
        if (MDIWorkspace* w = workspaceOf())
            w->bringToFront(this);
    }
    void onFocus() override { focusFirst(content); }
    void doRelayout() override
    {
        // Requests that arrive while the timer is pending collapse into a single relayout.
        if (relayoutTimer == NO_TIMER)
            relayoutTimer = addTimer(1, relayoutListener, nullptr, false);
    }
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT*) override
    {
        // The coordinates are signed: with the mouse captured, a point left of or above the frame
        // is negative, and without the cast to short it would turn into a large positive number.
        Point p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        (void)wParam;
        switch (msg) {
        case WM_PAINT: paintFrame(); return true;
        case WM_MOUSEMOVE: return mouseMove(p);
        case WM_LBUTTONDOWN: return buttonDown(p);
        case WM_LBUTTONUP: return buttonUp(p);
        case WM_LBUTTONDBLCLK: return doubleClick(p);
        default: return false;
        }
    }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        lastBounds = unscaleFromDPI(getBounds());
        // The first layout supplies the restored bounds, unless the frame is already maximized and
        // its bounds would be the wrong ones to restore.
        if (normalBounds.isNull() && !maximized)
            normalBounds = lastBounds;
        layoutContent();
    }
    Point computeSize(int w, int h) override
    {
        int caption = captionHeight();
        // The 7 pixels are the 3 and 4 that layoutContent leaves on opposite sides. A width of 200
        // offers the content 193, and an answer of 193 becomes 200 again. Values that are not
        // inRange are passed on unchanged.
        Point c =
            content->computeSize(inRange(w) ? atLeastZero(w - 7) : w, inRange(h) ? atLeastZero(h - caption - 7) : h);
        return Point(smallerOf(c.x + 7, SIZE_NO_LIMIT), smallerOf(c.y + caption + 7, SIZE_NO_LIMIT));
    }
    // Forces captionHeight to measure again, as the font and icon may differ in size at the new
    // DPI.
    void dpiChanged() override { captionSize = Point(0, 0); }
    void doDpiChange() override
    {
        IWindow::doDpiChange();
        setBounds(nullptr, scaleToDPI(lastBounds), 0);
    }
    bool isMaximized() override { return maximized; }
    void maximize(bool on) override
    {
        if (on == maximized)
            return;
        // Set before placeIn, which chooses between restored and maximized placement by this flag.
        maximized = on;
        if (IWindow* parent = getParent())
            placeIn(parent->getClientAreaBounds());
        invalidate(getMaximizeRect(), false);
    }
    Rect getRestoreBounds() override { return scaleToDPI(normalBounds); }
    void setText(const string& text) override
    {
        IWindow::setText(text);
        invalidate(getCaptionRect(), false);
    }

    void setInsets(const Insets& i) override { content->setInsets(i); }
    void setGaps(int h, int v) override { content->setGaps(h, v); }
    void setCenter(IWindow* w) override { content->setCenter(w); }
    void setTop(IWindow* w) override { content->setTop(w); }
    void setBottom(IWindow* w) override { content->setBottom(w); }
    void setLeft(IWindow* w) override { content->setLeft(w); }
    void setRight(IWindow* w) override { content->setRight(w); }
    void setIcon(IWindow* icon) override
    {
        if (icon)
            IWindow::add(icon);
        iconWindow = icon;
        // An icon can make the caption taller, so the cached size is dropped before layout places
        // the content below it.
        captionSize = Point(0, 0);
        layout();
    }
    Rect getCaptionRect() override
    {
        return Rect(Point(2, 2), Point(getClientAreaBounds().width() - 4, captionHeight()));
    }
    Rect getCloseRect() override
    {
        Rect c = getCaptionRect();
        int s = scaleToDPI(15);
        // At a scale of 1 and a client width of 200, the caption ends at 198 and the button spans
        // 180 to 195, leaving 3 pixels free.
        return Rect(Point(c.right - s - 3, c.top + (c.height() - s) / 2), Point(s, s));
    }
    Rect getMaximizeRect() override
    {
        Rect r = getCloseRect();
        // Continues the close button's example: moving by 15 + 2 puts this one at 163 to 178.
        r.moveBy(-(2 + r.width()), 0);
        return r;
    }
    void placeIn(const Rect& area) override
    {
        // A restored frame is always placed from normalBounds, not from where it is now, so a
        // workspace that shrinks and grows again gives the frame its old place back.
        if (!maximized) {
            Rect r = placeRestoredFrame(scaleToDPI(normalBounds), area, captionHeight(), scaleToDPI(16));
            if (r != getBounds())
                setBounds(nullptr, r, 0);
            return;
        }
        Rect r = maximizedFrameArea(area);
        // computeSize may answer more than it was offered, so its answer is capped at the area's
        // size.
        Point size = computeSize(r.width(), r.height()).min(r.size());
        setBounds(nullptr, Rect(Point(-2, -3), size), SWP_DEFERERASE);
    }

private:
    MDIWorkspace* workspaceOf()
    {
        // Goes through the parent's cast, so the frame does not assume what kind of window its
        // parent is.
        IWindow* parent = getParent();
        return parent ? static_cast<MDIWorkspace*>(parent->cast(MDIWorkspace::TYPE_ID)) : nullptr;
    }
    int captionHeight()
    {
        // Measured on first use and cached; a size of (0, 0) means it has to be measured.
        if (captionSize == Point(0, 0)) {
            Reference<IDC> dc(createWindowDC(this));
            Point t(0, 0);
            if (dc) {
                dc->selectFont(getDefaultGUIFont());
                // An empty title is measured as a space, so that the caption keeps the height of a
                // text line.
                t = dc->getTextSize(getText().empty() ? string(" ") : getText());
            }
            captionSize = Point(t.x + 8, t.y + 8);
            if (iconWindow) {
                Point i = iconWindow->computeSize(0, 0);
                // The taller of text and icon decides: text 16 high asks for 24, an icon 32 high
                // asks for 36, so the caption becomes 36.
                captionSize = Point(t.x + 12 + i.x, t.y + 8 > i.y + 4 ? t.y + 8 : i.y + 4);
            }
        }
        return captionSize.y;
    }
    Point zoneAt(const Point& p)
    {
        ResizeZoneWidths widths = {getEMSize(0.4f), getEMSize(0.6f), getEMSize(1.2f)};
        return resizeZone(getClientAreaBounds(), getCaptionRect(), getCloseRect(), p, widths, maximized);
    }
    void layoutContent()
    {
        Rect r = getClientAreaBounds();
        // Must agree with computeSize. A client area of 300 by 200 with a caption of 24 leaves the
        // content 293 by 169.
        r.narrow(Insets(3, 3, 4, 4));
        if (iconWindow)
            iconWindow->setBounds(nullptr, Rect(Point(r.left + 1, r.top + 1), iconWindow->computeSize(0, 0)), 0);
        r.top += captionHeight();
        content->setBounds(nullptr, r, 0);
    }
    // Drags are measured in screen coordinates, because the frame moves under the pointer and its
    // client coordinates move along with it.
    Point screenPoint(const Point& p) { return isRealized() ? toScreen(p) : p; }

    bool buttonDown(const Point& p)
    {
        MDIWorkspace* w = workspaceOf();
        // Any press that reaches the frame activates it, including one on the icon or the body
        // that is then answered with false.
        if (w)
            w->activateFrame(this);
        // Tested before the caption and its buttons, since the resize edges overlap them.
        Point z = zoneAt(p);
        if (z != Point(0, 0)) {
            resizeX = z.x;
            resizeY = z.y;
            dragStart = screenPoint(p);
            resizeStartBounds = getBounds();
            captureCursor();
            return true;
        }
        if (!getCaptionRect().includes(p))
            return false;
        // Tested before the move, so that pressing the icon does not start a drag.
        if (iconWindow && iconWindow->getBounds().includes(p))
            return false;
        if (getCloseRect().includes(p)) {
            closePressed = true;
            invalidate(getCloseRect(), false);
            captureCursor();
            return true;
        }
        if (getMaximizeRect().includes(p)) {
            maxPressed = true;
            invalidate(getMaximizeRect(), false);
            captureCursor();
            return true;
        }
        // A maximized frame cannot be dragged, but the press on its caption still counts as
        // handled.
        if (!maximized) {
            moving = true;
            // If the button is held without moving, this timer brings up the move cursor once the
            // double-click time has passed.
            moveCursorTimer = addTimer(GetDoubleClickTime(), moveCursorListener, nullptr, false);
            dragStart = screenPoint(p);
            captureCursor();
        }
        return true;
    }
    bool mouseMove(const Point& p)
    {
        IWindow* parent = getParent();
        if (moving && parent) {
            Rect b = getBounds();
            Point s = screenPoint(p);
            Point d = clampFrameMove(b, Point(s.x - dragStart.x, s.y - dragStart.y),
                                     parent->getClientAreaBounds().size(), captionHeight());
            b.moveBy(d.x, d.y);
            setBounds(nullptr, b, SWP_DEFERERASE);
            normalBounds = unscaleFromDPI(b);
            // Advances by the move that was allowed, not by the pointer's. If the pointer goes
            // from 100 to 150 but only 30 is allowed, dragStart becomes 130, and the frame moves
            // back only after the pointer has returned past 130.
            dragStart = dragStart + d;
            parent->update();
            return true;
        }
        if (closePressed)
            return true;
        if ((resizeX || resizeY) && parent) {
            // Starts from the bounds at button down with the whole distance since then, so the
            // limits applied in one step do not add up over the next ones. Pulling the left edge
            // by 10 moves left only and makes the frame 10 narrower.
            Rect r = resizeStartBounds;
            Point s = screenPoint(p);
            int dx = s.x - dragStart.x;
            int dy = s.y - dragStart.y;
            if (resizeX < 0)
                r.left += dx;
            if (resizeX > 0)
                r.right += dx;
            if (resizeY < 0)
                r.top += dy;
            if (resizeY > 0)
                r.bottom += dy;
            fitWindowInTheRect(r, computeSize(0, 0), parent->getClientAreaBounds());
            setBounds(nullptr, r, SWP_DEFERERASE);
            normalBounds = unscaleFromDPI(r);
            parent->update();
            return true;
        }
        // Ends the capture that handleMDIKeys starts when the pointer is over a resize edge
        // covered by another window.
        if (zoneAt(p) == Point(0, 0) && hasCapturedCursor())
            releaseCursor();
        return false;
    }
    bool buttonUp(const Point& p)
    {
        // Windows sends down, up, double click, up. The first release ended the move; the toggle
        // waits for this last one, so that the frame does not change size while the button is
        // still down.
        if (doubleClickPending) {
            doubleClickPending = false;
            maximize(!maximized);
            return true;
        }
        if (moving) {
            moving = false;
            if (moveCursorTimer != NO_TIMER) {
                removeTimerByID(moveCursorTimer);
                moveCursorTimer = NO_TIMER;
            }
            releaseCursor();
            return true;
        }
        if (closePressed) {
            closePressed = false;
            releaseCursor();
            invalidate(getCloseRect(), false);
            // Releasing the button elsewhere cancels the close. The destroy comes after all other
            // work on the frame.
            if (getCloseRect().includes(p))
                destroy();
            return true;
        }
        if (maxPressed) {
            maxPressed = false;
            releaseCursor();
            maximize(!maximized);
            return true;
        }
        resizeX = resizeY = 0;
        if (hasCapturedCursor())
            releaseCursor();
        return false;
    }
    bool doubleClick(const Point& p)
    {
        if (iconWindow && iconWindow->getBounds().includes(p))
            return false;
        // Only the free part of the caption toggles; the two buttons have their own press
        // handling.
        if (getCaptionRect().includes(p) && !getCloseRect().includes(p) && !getMaximizeRect().includes(p)) {
            doubleClickPending = true;
            return true;
        }
        return false;
    }
    void onMoveCursorTimer(IEvent*)
    {
        moveCursorTimer = NO_TIMER;
        SetCursor(cursor(IDC_SIZEALL));
    }
    void onRelayoutTimer(IEvent*)
    {
        // Cleared first, so that a relayout requested while this one runs can start a new timer.
        relayoutTimer = NO_TIMER;
        if (!isRealized())
            return;
        // A maximized frame keeps its size and only arranges its content, which also leaves
        // normalBounds untouched.
        if (maximized) {
            layoutContent();
            return;
        }
        IWindow::doRelayout();
        // The size after the relayout becomes the one to restore to, just as if the user had
        // dragged the frame there.
        lastBounds = normalBounds = unscaleFromDPI(getBounds());
    }

    void paintFrame()
    {
        Reference<IDC> paintDC(createPaintDC(this));
        if (!paintDC)
            return;
        Rect r = getClientAreaBounds();
        Reference<IDC> dc(createBitmapDC(paintDC, r));
        if (!dc)
            return;
        if (maximized)
            r.narrow(Insets(2, 2, 2, 2));
        Rect caption = getCaptionRect();
        Reference<IPen> outer(createPen(maximized ? Color(SysColor(COLOR_BTNSHADOW)) : Color(0, 0, 0)));
        dc->selectPen(outer);
        dc->drawRect(r);
        r.narrow(Insets(1, 1, 1, 1));
        if (!maximized) {
            Reference<IPen> light(createPen(SysColor(COLOR_BTNFACE).brightness(120)));
            dc->selectPen(light);
            dc->drawLine(r.left + 1, caption.bottom, r.left + 1, r.bottom);
            dc->drawTopLeft(r);
            Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
            dc->selectPen(shadow);
            dc->drawBottomRight(r);
            r.narrow(Insets(1, 1, 1, 1));
        }
        MDIWorkspace* w = workspaceOf();
        // Active means first in the workspace's order, not holding the focus, so a change of order
        // must repaint both captions involved.
        bool active = w && w->getActiveFrame() == this;
        Color c = active ? Color(57, 60, 198).brightness(110) : SysColor(COLOR_BTNFACE).brightness(80);
        Reference<IBrush> captionFill(createSolidBrush(c));
        dc->fillRect(caption, captionFill);
        Reference<IPen> captionEdge(createPen(c.brightness(130)));
        dc->selectPen(captionEdge);
        Rect edge = caption;
        edge.extend(Insets(1, 1, 1, 0));
        dc->drawTopLeft(edge);
        // Skips the icon when there is one, using the same computed size as layoutContent.
        int x = caption.left + 4 + (iconWindow ? 4 + iconWindow->computeSize(0, 0).x : 0);
        dc->selectFont(getDefaultGUIFont());
        dc->setBkMode(TRANSPARENT);
        dc->setTextColor(SysColor(COLOR_WINDOW));
        // Reserves two buttons of 15 and their gaps of 2 and 3. With the caption ending at 198 and
        // x at 6, 157 pixels remain, so the text ends at 163, where the maximize button begins. A
        // narrow frame can make this negative, hence the floor of 0 below.
        int room = caption.right - x - scaleToDPI(30) - 5;
        dc->textOut(x, caption.top + 5, dc->shortenText(getText(), room > 0 ? room : 0, nullptr));
        paintButton(dc, getCloseRect(), true);
        paintButton(dc, getMaximizeRect(), false);
        Rect body = r;
        body.top = caption.bottom;
        Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
        dc->fillRect(body, face);
        paintAll(dc);
    }
    // Drawn buttons stand in for images: a cross, a box or two boxes.
    void paintButton(IDC* dc, const Rect& r, bool close)
    {
        bool pressed = close ? closePressed : maxPressed;
        Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE).brightness(pressed ? 90 : 100)));
        dc->fillRect(r, face);
        Reference<IPen> pen(createPen(SysColor(COLOR_BTNTEXT)));
        dc->selectPen(pen);
        Rect g = r;
        g.narrow(Insets(3, 3, 4, 4));
        if (close) {
            dc->drawLine(g.left, g.top, g.right + 1, g.bottom + 1);
            dc->drawLine(g.left, g.bottom, g.right + 1, g.top - 1);
        } else if (!maximized) {
            dc->drawRect(g);
        } else {
            dc->drawRect(Rect(g.left + 2, g.top, g.right, g.bottom - 2));
            dc->drawRect(Rect(g.left, g.top + 2, g.right - 2, g.bottom));
        }
    }

    Reference<ISurroundedPane> content;
    Reference<IWindow> iconWindow;
    // Cached by captionHeight; (0, 0) when the text, icon or DPI requires a new measurement.
    Point captionSize;
    bool moving;
    bool doubleClickPending;
    unsigned int moveCursorTimer;
    bool closePressed;
    bool maxPressed;
    // Pointer position in screen coordinates: moved along during a move, fixed during a resize.
    Point dragStart;
    // Direction of the running resize as resizeZone gives it, -1, 0 or 1 for each axis; both are 0
    // when none is running.
    int resizeX;
    int resizeY;
    Rect resizeStartBounds;
    // Where the frame goes when not maximized, in unscaled units.
    Rect normalBounds;
    bool maximized;
    // Bounds at the last layout, maximized or not, in unscaled units; doDpiChange puts the frame
    // back there.
    Rect lastBounds;
    unsigned int relayoutTimer;
    Reference<EventListener> moveCursorListener;
    Reference<EventListener> relayoutListener;
};

} // namespace

IMDIPane* createMDIPane(const string& title, IIcon*, int hgap, int vgap) { return new MDIPane(title, hgap, vgap); }
