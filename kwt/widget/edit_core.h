#pragma once
// The single-line edit field's text model without a window: text, caret,
// selection, typing, deletion, pasting, keyboard moves, mouse placement, and
// the horizontal scrolling over the measured character positions. The field
// draws, measures and talks to the clipboard; every decision is made here so
// that it can be checked as tables of cases.
//
// Invariants kept after every operation: anchor, end and firstVisible never
// exceed the text length; a caret is either NO_CARET or at most the length;
// positions index only below their own size (the field may measure fewer
// characters than the text holds when measuring fails).
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class EditCore {
public:
    static const uint32_t NO_CARET = 0xFFFFFFFFu;
    // Typing stops once the text holds this many characters; pasting does not.
    static const uint32_t TYPING_LIMIT = 4096;

    // What an operation asks of the field, as bits.
    enum Effect {
        MEASURE = 1, // the text changed: measure it again
        REDRAW = 2,  // invalidate
        SCROLL = 4,  // scroll the caret into view
        NOTIFY = 8,  // tell the change listeners
    };
    // The keys that move the caret.
    enum Move { MOVE_HOME, MOVE_END, MOVE_LEFT, MOVE_RIGHT };

    EditCore();

    const string& getText() const { return text; }
    uint32_t getCaret() const { return caret; }
    uint32_t getAnchor() const { return anchor; }
    uint32_t getEnd() const { return end; }
    uint32_t getFirstVisible() const { return firstVisible; }
    bool hasCaret() const { return caret != NO_CARET; }
    bool hasSelection() const { return anchor != end; }
    uint32_t selectionLow() const { return anchor < end ? anchor : end; }
    uint32_t selectionHigh() const { return anchor < end ? end : anchor; }
    bool isEditable() const { return editable; }
    void setEditable(bool on) { editable = on; }

    // The text as shown: the text, or as many password characters.
    string shownText(char passwordChar) const;

    // Removes the selection from the text (nothing when read-only or empty);
    // answers whether the text changed.
    bool removeSelection();
    // The field's deleteSelection(): remove, then measure, redraw, scroll, tell.
    unsigned int deleteSelection();
    // A typed character (not the clipboard's control characters, which the
    // field handles itself): printable bytes, Delete (127) and Backspace (8).
    unsigned int typeChar(unsigned char c);
    // Home, End, Left, Right, with or without Shift.
    unsigned int move(Move key, bool shift);
    // Anchor and end limited to the length; a caret follows the end.
    unsigned int setSelection(uint32_t a, uint32_t e);
    // Clipboard text in place of the selection, cut at its first control or
    // non-ASCII byte; no typing limit.
    unsigned int paste(const char* clip, uint32_t length);
    // A text set by the program: the listeners are not told.
    unsigned int setText(const string& s, bool focused);
    unsigned int focusGained();
    unsigned int focusLost();
    // A left press at a character position, and the drag that follows.
    unsigned int pressAt(uint32_t position);
    unsigned int dragTo(uint32_t position);

    // Display: the cumulative widths of the shown characters, as measured.
    void setPositions(const vector<int>& measured);
    const vector<int>& getPositions() const { return positions; }
    // x of a position from the field's left edge.
    int xOf(uint32_t position, int leftInset) const;
    // The position nearest to x, measured from the field's left edge.
    uint32_t positionAt(int x, int leftInset) const;
    // Keeps five characters around the caret visible in a field of width w;
    // answers whether the view moved.
    bool scrollIntoView(int width, int leftInset);
    // How many characters from the first visible one reach into a width, the
    // last partly visible one included: a long text is drawn no further.
    uint32_t visibleCount(int width) const;
    // After measuring: leaves no empty room at the right while scrolled.
    void limitScrolling(int width);

    // The selection highlight inside the text rectangle [left, right):
    // false when nothing of the selection is visible.
    struct Highlight {
        int x;
        int width;
        uint32_t lo;
        uint32_t hi;
    };
    bool highlight(int left, int right, Highlight* out) const;

private:
    // The characters that have a measured position.
    uint32_t measured() const;
    // The width of the first n shown characters (0 for n = 0).
    int widthBefore(uint32_t n) const;
    void limitToLength();

    string text;
    uint32_t caret;
    uint32_t anchor;
    uint32_t end;
    uint32_t firstVisible;
    bool editable;
    vector<int> positions;
};
