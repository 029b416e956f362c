#pragma once
// The terminal's screen model: interprets the byte stream a device sends (a
// VT102 subset: cursor moves, erasing, insert mode, scroll regions, colours,
// the DEC special graphics, the alternate buffer), keeps the screen and a
// 1000-line scrollback, and answers the device's reports. It never touches a
// window: the widget feeds it and paints what it holds.
//
// Invariants, whatever the bytes: the cursor lies on the screen (column below
// columns, row below rows); the scroll region lies on the screen with its top
// above its bottom (or both 0 on a one-row screen); a buffer holds at most
// `rows` lines from its top on; the main buffer holds at most 1000 lines while
// rows <= 1000; the alternate buffer keeps no scrollback. Numbers in
// sequences saturate at 65535; the sequence buffer never exceeds 128 bytes.
#include <stdint.h>

#include "api/terminal/cell.h"
#include "api/terminal/screen_buffer.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"

// A rectangle of cells relative to the screen's top, right and bottom
// excluded; empty when right <= left or bottom <= top.
struct CellRect {
    uint32_t left, top, right, bottom;

    bool empty() const { return right <= left || bottom <= top; }
};

// The bytes collected since ESC, held in place: one more than the longest
// sequence, which is how an over-long one is recognised.
class SequenceBuffer {
public:
    enum { CAPACITY = 129 };
    SequenceBuffer() : used(0) {}
    void clear() { used = 0; }
    bool empty() const { return used == 0; }
    uint32_t length() const { return used; }
    char operator[](uint32_t i) const { return bytes[i]; }
    void add(char c)
    {
        if (used < CAPACITY)
            bytes[used++] = c;
    }
    textref text() const { return textref(bytes, used); }

private:
    char bytes[CAPACITY];
    uint32_t used;
};

class TerminalScreen : public virtual IBase {
public:
    enum { MAIN_LINE_LIMIT = 1000, MAX_SEQUENCE = 128, MAX_PARAMETER = 65535 };

    TerminalScreen();
    ~TerminalScreen() override;

    // Interprets the bytes and answers the cells they changed, the old and new
    // cursor cells included.
    CellRect feed(const char* bytes, uint32_t length);
    CellRect feed(const string& bytes) { return feed(bytes.data(), bytes.length()); }

    // Each reply goes to the output listener as one TextEvent. The change
    // listener hears (once per feed) that lines moved between screen and
    // scrollback, the buffer was switched or the screen reset. The bell
    // listener hears once per feed that held at least one BEL.
    void setOutputListener(EventListener* listener) { outputListener = listener; }
    void setChangeListener(EventListener* listener) { changeListener = listener; }
    void setBellListener(EventListener* listener) { bellListener = listener; }

    // At least one row and one column.
    void setRows(uint32_t rows);
    void setColumns(uint32_t columns);
    uint32_t getRows() const { return rows; }
    uint32_t getColumns() const { return columns; }

    // Lines by absolute number: the scrollback from 0, then the screen.
    uint32_t getTop() const { return current->top(); }
    uint32_t getLineCount() const { return current->count(); }
    // An empty line for a line that does not exist.
    const TerminalLine& getLine(uint32_t index) const;
    uint32_t getScrollbackLines() const { return current->top(); }

    uint32_t getCursorColumn() const { return static_cast<uint32_t>(cursor.column); }
    uint32_t getCursorRow() const { return static_cast<uint32_t>(cursor.row); }
    bool isWrapPending() const { return pendingWrap; }
    bool isApplicationCursorKeys() const { return applicationCursorKeys; }
    bool isInsertMode() const { return insertMode; }
    bool isAlternateBuffer() const { return current == &alternate; }
    int32_t getRegionTop() const { return regionTop; }
    int32_t getRegionBottom() const { return regionBottom; }
    uint32_t getMainLineCount() const { return main.count(); }
    uint32_t getAlternateTop() const { return alternate.top(); }
    uint32_t getSequenceLength() const { return sequence.length(); }

    // For benchmarks: another limit for the main buffer's lines.
    void setMainLineLimit(uint32_t limit) { main.setLimit(limit); }

    // A text of the screen for tests and fuzzers: size, cursor, modes,
    // scrollback count, then each screen line with its attribute runs.
    string dump() const;

private:
    enum State { NORMAL, ESCAPE, CONTROL_SEQUENCE };

    struct CursorState {
        int32_t column;
        int32_t row;
        uint32_t attributes;
        uint8_t g0Graphics;
        uint8_t g1Graphics;
    };

    uint32_t wholeControlSequence(const unsigned char* bytes, uint32_t length);
    void byte(unsigned char b);
    void control(unsigned char b);
    void print(unsigned char b);
    void printRun(const unsigned char* bytes, uint32_t count);
    void escapeByte(unsigned char b);
    void sequenceByte(unsigned char b);
    void appendToSequence(unsigned char b);
    void executeEscape(unsigned char final);
    void executeSequence(unsigned char final);
    // A sequence's action, its parameters read; text is what it is logged as.
    void runSequence(unsigned char final, char marker, const int32_t* parameters, uint32_t count, const textref& text);
    void setMode(bool privateMode, uint32_t mode, bool on);
    void selectRendition(const int32_t* parameters, uint32_t count);
    void eraseInDisplay(int32_t how);
    void eraseInLine(int32_t how);
    void deleteCharacters(int32_t n);
    void setRegion(int32_t top, int32_t bottom);

    void lineFeed();
    void reverseIndex();
    void reset();
    void switchBuffer(bool alternateBuffer);

    TerminalLine& ensureCursorLine();
    TerminalLine* cursorLine();
    void send(const char* bytes);
    void changeCell(uint32_t column, uint32_t row);
    void changeRows(uint32_t fromRow, uint32_t toRow);
    void changeAll();

    ScreenBuffer main;
    ScreenBuffer alternate;
    ScreenBuffer* current;
    uint32_t columns;
    uint32_t rows;
    CursorState cursor;
    CursorState saved;
    int32_t regionTop;
    int32_t regionBottom;
    uint32_t shift;
    bool pendingWrap;
    bool applicationCursorKeys;
    bool insertMode;
    State state;
    SequenceBuffer sequence;
    static_assert(SequenceBuffer::CAPACITY == MAX_SEQUENCE + 1, "an over-long sequence must fit once");
    CellRect changed;
    bool linesMoved;
    bool bell;
    Reference<EventListener> outputListener;
    Reference<EventListener> changeListener;
    Reference<EventListener> bellListener;
};
