/*
 * Holds the text, caret, selection and scroll position of an edit field without drawing anything.
 * The editing and selection methods change this state and return flags that tell the caller what
 * to do next: measure, redraw, scroll or notify. After a change of text the caller passes new
 * widths to setPositions, and only then do the hit test, scrolling and highlight match the text.
 * Until that happens measured limits them to what both the widths and the text cover. The
 * selection runs between anchor and end in either order, and end is the side that moves.
 */
#include "kwt/widget/edit_core.h"

namespace {

const unsigned int TEXT_EDITED = EditCore::MEASURE | EditCore::REDRAW | EditCore::SCROLL | EditCore::NOTIFY;

uint32_t smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

// The clipboard's text keeps its leading run of printable ASCII: a control
// character or a byte from 128 up (negative as a signed character) ends it.
uint32_t pastedLength(const char* clip, uint32_t length)
{
    uint32_t n = 0;
    while (n<length&& static_cast<signed char>(clip[n])> 31)
        ++n;
    return n;
}

} // namespace

EditCore::EditCore() : caret(NO_CARET), anchor(0), end(0), firstVisible(0), editable(true) {}

string EditCore::shownText(char passwordChar) const
{
    if (passwordChar == 0)
        return text;
    return string(text.length(), passwordChar);
}

void EditCore::limitToLength()
{
    uint32_t n = text.length();
    if (caret != NO_CARET && caret > n)
        caret = n;
    // Selection and view are cut to the text's length, so later erasing and drawing never start
    // past its end. A missing caret stays missing.
    anchor = smaller(anchor, n);
    end = smaller(end, n);
    firstVisible = smaller(firstVisible, n);
}

bool EditCore::removeSelection()
{
    if (anchor == end || !editable)
        return false;
    uint32_t lo = selectionLow();
    uint32_t hi = selectionHigh();
    // With positions 2 to 5 removed, a caret at 7 moves to 4 and one at 4 moves to 2.
    text.erase(lo, hi - lo);
    // The missing caret takes part as the largest position, so a field
    // without one has its caret at the end afterwards.
    if (caret > lo)
        caret = caret <= hi ? lo : caret - (hi - lo);
    anchor = end = lo;
    limitToLength();
    return true;
}

unsigned int EditCore::deleteSelection()
{
    removeSelection();
    return TEXT_EDITED;
}

unsigned int EditCore::typeChar(unsigned char c)
{
    if (c >= 32 && c != 127) {
        // The limit is tested before the selection is removed, so a text at the limit refuses a
        // character even when it would replace some.
        if (!editable || text.length() >= TYPING_LIMIT)
            return 0;
        removeSelection();
        uint32_t at = smaller(caret, text.length());
        text.insert(at, 1, static_cast<char>(c));
        caret = anchor = end = at + 1;
        return TEXT_EDITED;
    }
    if (c == 127) {
        if (!editable)
            return 0;
        if (hasSelection())
            return deleteSelection();
        // A missing caret is the largest position, so this test covers it as well as a caret at
        // the end.
        if (caret >= text.length())
            return 0;
        text.erase(caret, 1);
        limitToLength();
        // Deleting forward leaves the caret where it is, so no scrolling is asked for.
        return MEASURE | REDRAW | NOTIFY;
    }
    if (c == 8) {
        if (!editable)
            return 0;
        if (hasSelection())
            return deleteSelection();
        if (caret == 0 || caret > text.length())
            return 0;
        --caret;
        text.erase(caret, 1);
        anchor = end = caret;
        limitToLength();
        return TEXT_EDITED;
    }
    return 0;
}

unsigned int EditCore::move(Move key, bool shift)
{
    uint32_t n = text.length();
    // This also turns a missing caret into one at the end of the text.
    if (caret > n)
        caret = n;
    bool stuck = false;
    switch (key) {
    case MOVE_END: caret = n; break;
    case MOVE_HOME: caret = 0; break;
    case MOVE_LEFT:
        if (caret > 0)
            --caret;
        else
            stuck = true;
        break;
    case MOVE_RIGHT:
        if (caret < n)
            ++caret;
        else
            stuck = true;
        break;
    }
    // A key that cannot move the caret asks for no scrolling, yet without shift it still drops a
    // selection below.
    unsigned int effect = stuck ? 0 : SCROLL;
    if (shift) {
        if (end != caret) {
            end = caret;
            effect |= REDRAW;
        }
    } else {
        if (anchor != end)
            effect |= REDRAW;
        anchor = end = caret;
    }
    return effect;
}

unsigned int EditCore::setSelection(uint32_t a, uint32_t e)
{
    anchor = smaller(a, text.length());
    end = smaller(e, text.length());
    // A field without a caret gets a selection but no caret.
    if (caret != NO_CARET)
        caret = end;
    return SCROLL | REDRAW;
}

unsigned int EditCore::paste(const char* clip, uint32_t length)
{
    if (!editable)
        return 0;
    removeSelection();
    // Copying stops at the first control character, so a, b, line feed, c inserts only ab. A null
    // clip inserts nothing, though the selection is gone by then.
    uint32_t n = clip ? pastedLength(clip, length) : 0;
    uint32_t at = caret == NO_CARET ? text.length() : smaller(caret, text.length());
    text.insert(at, clip ? clip : "", n);
    if (caret != NO_CARET)
        caret = at + n;
    anchor = end = at + n;
    return TEXT_EDITED;
}

unsigned int EditCore::setText(const string& s, bool focused)
{
    if (s == text)
        return 0;
    // An empty or wholly selected old text gives up its caret, so that a focused field selects all
    // of the new text below. Otherwise caret and selection keep their places, limited to the new
    // length.
    if (text.empty() || (anchor == 0 && end == text.length()))
        caret = NO_CARET;
    text = s;
    limitToLength();
    if (focused && caret == NO_CARET) {
        anchor = 0;
        end = caret = text.length();
    }
    return MEASURE | REDRAW;
}

unsigned int EditCore::focusGained()
{
    // A caret that is already there means nothing changes, so a repeated call does not select
    // everything again.
    if (caret != NO_CARET)
        return 0;
    anchor = 0;
    end = caret = text.length();
    return REDRAW;
}

unsigned int EditCore::focusLost()
{
    caret = NO_CARET;
    if (anchor == end)
        return 0;
    end = anchor;
    return REDRAW;
}

unsigned int EditCore::pressAt(uint32_t position)
{
    caret = smaller(position, text.length());
    // Asked before the selection is collapsed; only a selection that disappears needs a redraw.
    bool had = hasSelection();
    anchor = end = caret;
    return had ? REDRAW : 0;
}

unsigned int EditCore::dragTo(uint32_t position)
{
    position = smaller(position, text.length());
    if (position == end)
        return 0;
    // The anchor stays where pressAt put it, so the selection grows from the press in either
    // direction.
    end = caret = position;
    return SCROLL | REDRAW;
}

void EditCore::setPositions(const vector<int>& measured)
{
    positions = measured;
    uint32_t n = smaller(positions.size(), text.length());
    if (caret != NO_CARET && caret > n)
        caret = n;
    anchor = smaller(anchor, n);
    end = smaller(end, n);
    // A shorter text may leave the view past its end.
    firstVisible = smaller(firstVisible, n);
}

uint32_t EditCore::measured() const { return smaller(positions.size(), text.length()); }

int EditCore::widthBefore(uint32_t n) const
{
    n = smaller(n, measured());
    // Entry i is the right edge of character i, counted from the text's start: widths 6, 7 and 5
    // are stored as 6, 13 and 18, and the width before position 2 is 13.
    return n == 0 ? 0 : positions[n - 1];
}

int EditCore::xOf(uint32_t position, int leftInset) const
{
    return leftInset + widthBefore(position) - widthBefore(firstVisible);
}

uint32_t EditCore::positionAt(int x, int leftInset) const
{
    // The distance is counted from the start of the whole text, then each character's width is
    // taken off. The split is at half a character: with widths 6, 7 and 5, a distance of 8 gives
    // position 1 and 9 gives position 2.
    int d = x - leftInset + widthBefore(firstVisible);
    int prev = 0;
    uint32_t n = measured();
    for (uint32_t i = 0; i < n; ++i) {
        int w = positions[i] - prev;
        if (w / 2 > d)
            return i;
        d -= w;
        prev = positions[i];
    }
    return n;
}

bool EditCore::scrollIntoView(int width, int leftInset)
{
    if (caret == NO_CARET || width < 1)
        return false;
    // Positions measured for a longer text count only up to its length.
    uint32_t n = measured();
    if (n == 0) {
        bool moved = firstVisible != 0;
        firstVisible = 0;
        return moved;
    }
    if (caret < firstVisible) {
        // Up to five characters to the left of the caret come into view as well, so moving on does
        // not scroll at every step.
        firstVisible = caret > 5 ? caret - 5 : 0;
        return true;
    }
    if (xOf(caret, leftInset) + 2 < width - 3)
        return false;
    // Five characters of look-ahead to the right of the caret.
    uint32_t last = smaller(caret + 5, n) - 1;
    // The least width that must be hidden on the left. With 20 characters of 10, the caret at 15
    // and a width of 103, last is 19 and target is 200 + 5 - 100 = 105.
    int target = positions[last] + 5 - (width - 3);
    if (target <= 0) {
        firstVisible = 0;
        return true;
    }
    // Searches back for the first character ending at or past target. For 105 that is index 10,
    // ending at 110, so the view starts at 11.
    uint32_t f = last;
    while (f > 0 && positions[f - 1] >= target)
        --f;
    firstVisible = f + 1;
    return true;
}

uint32_t EditCore::visibleCount(int width) const
{
    uint32_t n = text.length();
    if (firstVisible >= n)
        return 0;
    // Unmeasured characters are left to the drawing's clipping.
    if (measured() < n)
        return n - firstVisible;
    int offset = widthBefore(firstVisible);
    // The first character whose end passes the width, by bisection.
    uint32_t lo = firstVisible, hi = n;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (positions[mid] - offset >= width)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The character that crosses the edge is counted too: with characters of 10 and a width of 35,
    // index 3 is found and four are drawn.
    return (lo < n ? lo + 1 : n) - firstVisible;
}

void EditCore::limitScrolling(int width)
{
    uint32_t n = measured();
    if (width == 0 || n == 0)
        return;
    firstVisible = smaller(firstVisible, n);
    // Moves the view back while the rest of the text falls short of the width. Ten characters of
    // 10 in a width of 52, first shown from 8, end up shown from 4.
    while (firstVisible > 0 && positions[n - 1] - positions[firstVisible - 1] < width - 1)
        --firstVisible;
}

bool EditCore::highlight(int left, int right, Highlight* out) const
{
    uint32_t lo = selectionLow();
    uint32_t hi = selectionHigh();
    if (lo == hi || hi <= firstVisible)
        return false;
    // The part scrolled out on the left is cut off, so x never lies before left. When there is
    // nothing to show, out is not written.
    if (lo < firstVisible)
        lo = firstVisible;
    int x = left - widthBefore(firstVisible) + widthBefore(lo);
    int w = widthBefore(hi) - widthBefore(lo);
    if (right - x < w)
        w = right - x;
    out->x = x;
    out->width = w;
    out->lo = lo;
    out->hi = hi;
    return true;
}
