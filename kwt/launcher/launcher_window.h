#pragma once
// The painted window of the launcher: the column at the left of the main
// window (the root's entries, the banner, "More" when they do not fit) and
// the same class as a submenu listing a group's entries. The column holds
// the mouse while a press is tracked and routes every mouse message through
// the open submenus first; the arithmetic and the mouse state are the
// window-free launcher_layout and LauncherCascade, which this only carries
// out.
#include "foundation/event.h"
#include "kwt/launcher/launcher.h"
#include "kwt/launcher/launcher_cascade.h"
#include "kwt/launcher/launcher_layout.h"
#include "kwt/window/iwindow.h"

class LauncherWindow : public IWindow {
public:
    // The column over root (whose last entry is more) when more is given,
    // else a submenu of root opened by parentMenu.
    LauncherWindow(IMenuEntry* root, IMenuEntry* more, LauncherWindow* parentMenu);
    ~LauncherWindow() override;

    void realize(IWindow* parent) override;
    void destroyed() override;
    void sysColorsChanged() override;
    void paint(IDC* dc) override;
    void layout() override;
    // Offered height 1 to 16383 limits the column's rows (the rest go into
    // "More"); 0 asks for the rows that cannot move, anything else for all.
    Point computeSize(int width, int height) override;
    void onFocusLost() override;
    unsigned int getDialogCode(MSG* msg) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool isTopWindow() override { return popup; }

    // The entries changed: sizes again, the overflow again, a repaint.
    void entriesChanged();

    bool isPopup() const { return popup; }
    IMenuEntry* getRoot() { return root.get(); }
    uint32_t getItemHeight() const { return itemHeight; }
    const LauncherCascade& getCascade() const { return cascade; }
    // The open submenu, null when none is open.
    LauncherWindow* getSubmenu() { return submenu.get(); }
    // The root index of the row under a client point, IMenuEntry::NONE for none.
    uint32_t rowAt(const Point& point);
    Rect rowRect(uint32_t index);
    // A submenu's client height is at most this (the screen's work area as
    // the opener finds it); taller submenus break into columns.
    void setHeightLimit(uint32_t pixels) { heightLimit = pixels; }
    // The columns a submenu's rows take (1 for the launcher column).
    uint32_t getColumns() const;

private:
    // Each answers whether this window (or its submenu) took the point, given
    // in this window's client coordinates.
    bool mouseMove(const Point& point);
    bool mousePress(unsigned int msg, WPARAM wParam, const Point& point);
    bool mouseRelease(const Point& point);
    bool inside(const Point& point);
    Point toSubmenu(const Point& point);

    void measure();
    void measureIfChanged();
    void carryOut(uint32_t effects, IMenuEntry* pressed);
    void openSubmenu(uint32_t index);
    void closeSubmenu();
    void startTimer();
    void stopTimers();
    void onTimer(IEvent* event);
    void passPressOn(unsigned int msg, WPARAM wParam, const Point& point);
    LauncherWindow* column();
    LauncherGrid grid() const;

    bool popup;
    Reference<IMenuEntry> root;
    Reference<IMenuEntry> more;
    LauncherWindow* parentMenu;
    LauncherCascade cascade;
    Reference<LauncherWindow> submenu;
    Reference<EventListener> timerListener;
    uint32_t itemHeight;
    // The width of one column of rows.
    int32_t width;
    uint32_t heightLimit;
    uint32_t perColumn;
    // What the column's last measure saw: the window is asked its size many
    // times between changes, and each measure reads every row's text.
    bool measured;
    LauncherEms measuredEms;
    uint32_t measuredCount;
};

// Builds the launcher column over the program's entries (once; later calls
// answer the same column) and lets it hear of their changes.
LauncherWindow* createLauncher();
// The column, null before createLauncher.
LauncherWindow* getLauncher();
