/*
 * Holds the child frames in activation order and keeps the native stacking, the focus and the
 * caption colours in step with it. Frames enter at the front through add, move there through
 * activateFrame or bringToFront, and leave through removeFrame, which a frame calls when it is
 * destroyed. The workspace owns one reference to each frame in the order. Its constructor also
 * installs handleMDIKeys as a filter, which turns keys into calls on the current workspace and
 * catches mouse moves over covered frame edges.
 */
#include "kwt/mdi/mdi_workspace.h"

#include "kwt/app/application.h"
#include "kwt/app/pump_filters.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/pen.h"
#include "kwt/mdi/frame_order.h"
#include "kwt/mdi/frame_placement.h"
#include "kwt/mdi/resize_zone.h"

namespace {

MDIWorkspace* workspace = nullptr;

class Workspace : public MDIWorkspace {
public:
    Workspace()
    {
        workspace = this;
        setMdiKeyFilter(handleMDIKeys);
    }
    ~Workspace() override
    {
        // Gives back the references taken in add for frames that are still in the order.
        for (IMDIPane* f : order.items())
            f->release();
        // A workspace created later has taken over the pointer and the filter, and must keep them.
        if (workspace == this) {
            workspace = nullptr;
            setMdiKeyFilter(nullptr);
        }
    }

    void realize(IWindow* parent) override { createCanvas(parent, WS_CHILD | WS_CLIPCHILDREN, 0, true, nullptr); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<MDIWorkspace*>(this);
        return IWindow::cast(id);
    }
    void add(IWindow* child) override
    {
        if (IMDIPane* frame = static_cast<IMDIPane*>(child->cast(IMDIPane::TYPE_ID))) {
            // Paired with the release in removeFrame or the destructor. Children that are not
            // frames are added as plain windows and stay out of the order.
            frame->addRef();
            order.addToFront(frame);
        }
        IWindow::add(child);
    }
    void onFocus() override
    {
        if (IMDIPane* f = getActiveFrame())
            f->requestFocus();
    }
    bool onMsg(unsigned int msg, WPARAM, LPARAM, LRESULT*) override
    {
        if (msg != WM_PAINT)
            return false;
        Reference<IDC> dc(createPaintDC(this));
        if (!dc)
            return true;
        Rect r = getClientAreaBounds();
        Color base = SysColor(COLOR_BTNSHADOW);
        Reference<IPen> dark(createPen(base.brightness(70)));
        Reference<IPen> light(createPen(base.brightness(130)));
        dc->selectPen(dark);
        dc->drawTopLeft(r);
        dc->selectPen(light);
        dc->drawBottomRight(r);
        r.narrow(Insets(1, 1, 1, 1));
        Reference<IBrush> fill(createSolidBrush(base));
        dc->fillRect(r, fill);
        return true;
    }
    void layout() override
    {
        IWindow* main = getMainWindow();
        // Minimizing can leave hardly any client area, and placing the frames then would squeeze
        // them into it.
        if (main && main->isMinimized())
            return;
        Rect area = getClientAreaBounds();
        for (IMDIPane* f : order.items())
            f->placeIn(area);
    }
    Point computeSize(int w, int h) override { return workspaceSize(w, h); }
    void doDpiChange() override
    {
        dpiChanged();
        // Each frame goes back to its last place at the new DPI.
        for (IMDIPane* f : order.items())
            f->doDpiChange();
    }

    void activateFrame(IMDIPane* frame) override
    {
        IWindow* focus = IWindow::getFocusWindow();
        while (focus && !focus->isTopWindow())
            focus = focus->getParent();
        // If the focus is already somewhere inside the frame it stays there, so clicking a caption
        // does not move it from the control that has it.
        if (focus != frame)
            frame->requestFocus();
        bringToFront(frame);
    }
    void bringToFront(IMDIPane* frame) override
    {
        IMDIPane* previous = getActiveFrame();
        // Captions are repainted only when the order really changes, since their colour shows
        // which frame is first.
        if (order.front() != frame && order.bringToFront(frame)) {
            invalidateCaption(previous);
            invalidateCaption(frame);
        }
        if (frame->isRealized())
            SetWindowPos(frame->getHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    void closeActiveFrame() override
    {
        if (IMDIPane* f = getActiveFrame())
            f->destroy();
    }
    void cycleFrames(bool forward) override
    {
        // With A, B, C, forward turns the order into B, C, A and activates B; backward activates
        // C, giving C, A, B.
        if (IMDIPane* next = order.cycle(forward))
            activateFrame(next);
    }
    void removeFrame(IMDIPane* frame) override
    {
        vector<IMDIPane*>& frames = order.items();
        bool held = false;
        for (IMDIPane* f : frames)
            held = held || f == frame;
        // Frames that were never added or have already left hold no reference here, so nothing may
        // be released for them.
        if (!held)
            return;
        // The successor is activated while the closing frame is still held: A, B becomes B, A, and
        // then A is removed.
        if (frame == getActiveFrame() && frames.size() >= 2)
            activateFrame(frames[1]);
        if (order.remove(frame))
            frame->release();
    }
    IMDIPane* getActiveFrame() override { return order.front(); }
    unsigned int getFrameCount() override { return order.items().size(); }
    IMDIPane* getFrame(unsigned int i) override { return i < order.items().size() ? order.items()[i] : nullptr; }

private:
    static void invalidateCaption(IMDIPane* f)
    {
        if (!f)
            return;
        Rect c = f->getCaptionRect();
        // Includes the edge line that the frame paints one pixel outside its caption.
        c.extend(Insets(1, 1, 1, 0));
        f->invalidate(c, false);
    }

    FrameOrder<IMDIPane> order;
};

} // namespace

MDIWorkspace* createMDIWorkspace() { return new Workspace(); }
MDIWorkspace* getMDIWorkspace() { return workspace; }

bool handleMDIKeys(MSG* msg, bool leaveF4)
{
    if (msg->message == WM_MOUSEMOVE) {
        // A capture means that a drag is under way or a frame already has the mouse, so it must
        // not be taken over.
        if (GetCapture())
            return false;
        IWindow* w = IWindow::findWindow(msg->hwnd);
        IWindow* top = w ? w->getTopParent() : nullptr;
        if (!top || !top->cast(IMDIPane::TYPE_ID))
            return false;
        Point p(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        // The message's point is relative to the window hit, often a child, while the zones are in
        // the frame's client coordinates.
        p = top->fromScreen(w->toScreen(p));
        IMDIPane* frame = static_cast<IMDIPane*>(top->cast(IMDIPane::TYPE_ID));
        ResizeZoneWidths widths = {getEMSize(0.4f), getEMSize(0.6f), getEMSize(1.2f)};
        Point z = resizeZone(frame->getClientAreaBounds(), frame->getCaptionRect(), frame->getCloseRect(), p, widths,
                             frame->isMaximized());
        if (z == Point(0, 0))
            return false;
        // The frame now receives the mouse moves, and lets go in its own mouse handling once the
        // pointer leaves the edge.
        frame->captureCursor();
        return true;
    }
    // WM_KEYDOWN is 0x100 and WM_SYSKEYDOWN 0x104, so clearing the 4 covers both. Combinations
    // with Alt are then left alone.
    if ((msg->message & ~4u) != WM_KEYDOWN || !workspace || GetKeyState(VK_MENU) < 0)
        return false;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (msg->wParam) {
    case VK_F4:
        if (leaveF4)
            return false;
        workspace->closeActiveFrame();
        return true;
    case VK_TAB:
        if (!ctrl)
            return false;
        workspace->cycleFrames(GetKeyState(VK_SHIFT) >= 0);
        return true;
    case VK_F6: workspace->cycleFrames(GetKeyState(VK_SHIFT) >= 0); return true;
    default: return false;
    }
}
