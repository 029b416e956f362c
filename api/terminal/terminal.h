#pragma once
// The terminal widget: a thin window over TerminalScreen. It feeds received
// bytes to the screen and repaints what changed, paints the cells in the
// 16-colour palette, turns keys and typed characters into the bytes a VT102
// sends, and offers selection, copy and paste. It knows nothing of the
// connection: its owner feeds it with write() and hears what the user types
// through the output listener.
#include <windows.h>

#include "api/terminal/terminal_screen.h"
#include "foundation/cell_pos.h"
#include "kwt/window/iwindow.h"

class IBrush;
class IFont;
class ScrollBar;

class Terminal : public IWindow {
public:
    enum Command { COMMAND_COPY = 1, COMMAND_COPY_SCREEN = 2, COMMAND_COPY_ALL = 3, COMMAND_PASTE = 5 };

    Terminal();
    ~Terminal() override;

    // Feeds received bytes and repaints the cells they changed at once.
    void write(const string& bytes);
    // Receives each block of bytes to send as a TextEvent.
    void setOutputListener(EventListener* listener);
    // Called after every layout; the owner reads the size back.
    void setResizeListener(EventListener* listener) { resizeListener = listener; }
    uint32_t getColumns() const { return screen->getColumns(); }
    uint32_t getRows() const { return screen->getRows(); }

    TerminalScreen* getScreen() { return screen; }
    ScrollBar* getScrollBar() { return scrollBar; }
    int getCharWidth() const { return charWidth; }
    int getCharHeight() const { return charHeight; }
    // The first line the view shows (the scrollback's length at the bottom).
    uint32_t getViewLine();
    CellPos getSelectionStart() const { return selectionStart; }
    CellPos getSelectionEnd() const { return selectionEnd; }
    // How many times the bell sounded: at most once per block and per 200 ms.
    uint32_t getBellCount() const { return bells; }

    // The context menu's commands, also for tests.
    void runCommand(int command);
    void copyRange(CellPos start, CellPos end);
    void paste();
    // The cell under a client point.
    CellPos cellAt(const Point& point);
    void scrollBy(int lines);

    void realize(IWindow* parent) override;
    void destroyed() override;
    void sysColorsChanged() override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onRButtonUp(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    bool onMouseWheel(int keys, const Point& point, int delta) override;
    bool onKeyDown(int key, int flags) override;
    bool onChar(char c, int flags) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    unsigned int getDialogCode(MSG* msg) override;

private:
    void send(const string& bytes);
    void measure();
    IFont* font(int style);
    IBrush* background(uint32_t index);
    Rect paintArea();
    void updateRange();
    void jumpToBottom();
    void invalidateLines(uint32_t from, uint32_t to);
    void onScreenChanged(IEvent* event);
    void onBell(IEvent* event);
    void onScroll(IEvent* event);

    Reference<TerminalScreen> screen;
    Reference<ScrollBar> scrollBar;
    Reference<IFont> fonts[2];
    Reference<IBrush> brushes[16];
    int charWidth;
    int charHeight;
    Reference<EventListener> outputListener;
    Reference<EventListener> resizeListener;
    Reference<EventListener> changeListener;
    Reference<EventListener> bellListener;
    Reference<EventListener> scrollListener;
    CellPos selectionStart;
    CellPos selectionEnd;
    CellPos anchor;
    CellPos lastMouse;
    bool mouseDown;
    bool userScrolled;
    bool freshSelection;
    int wheelDelta;
    uint32_t bells;
    DWORD lastBell;
};

Terminal* createTerminal();
