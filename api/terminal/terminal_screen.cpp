/*
 * Interprets the bytes a device sends and applies them to the screen's lines, cursor and modes.
 * feed() takes runs of text through printRun() and complete control sequences through
 * wholeControlSequence(); the rest goes through byte(), whose state and collected sequence outlive
 * the call. Both routes for control sequences end in runSequence(), so an action is written once.
 * Actions reach a line through the buffer in use, at its top plus the cursor's row, and report
 * what they touched through changeCell(), which grows one rectangle per feed. Replies leave
 * through send() while the bytes are still being read; change and bell events wait until all are
 * done.
 */
#include "api/terminal/terminal_screen.h"

#include <stddef.h>
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "api/terminal/dec_graphics.h"
#include "api/terminal/text_event.h"
#include "foundation/stream.h"

namespace {

// getLine() answers a reference, so the line it gives for a missing index must outlive the call.
const TerminalLine EMPTY_LINE;

enum : unsigned char {
    BEL = 0x07,
    BS = 0x08,
    HT = 0x09,
    LF = 0x0A,
    VT = 0x0B,
    FF = 0x0C,
    CR = 0x0D,
    SO = 0x0E,
    SI = 0x0F,
    CAN = 0x18,
    SUB = 0x1A,
    ESC = 0x1B,
};

// Digits cannot produce a negative value, so this stays distinct from an explicit 0.
const int32_t NOT_GIVEN = -1;

// Takes 64-bit values so that adding a parameter to the cursor, or subtracting one from it, cannot
// overflow before the limits apply.
int32_t clampTo(int64_t value, int64_t low, int64_t high)
{
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

// An explicit 0 is kept: ESC[A moves up one row, ESC[0A moves none.
int32_t orDefault(int32_t parameter, int32_t fallback) { return parameter == NOT_GIVEN ? fallback : parameter; }

// Digits come out lowest first and are then appended in reverse. The do loop runs at least once,
// so 0 gives "0"; a 32-bit value has at most 10 digits, which fit.
void appendDecimal(string& out, uint32_t value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        out += digits[--n];
}

// The numbers of a sequence's text: digits saturate at the most a
// parameter holds, ';' alone is a parameter not given, and any other byte
// (a private marker, an intermediate) is passed over. Writes at most one
// parameter per byte of the text into out; answers how many.
uint32_t readParameters(const char* text, uint32_t length, int32_t* out, int32_t saturation)
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < length;) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            int32_t value = 0;
            while (i < length && text[i] >= '0' && text[i] <= '9') {
                value = value * 10 + (text[i] - '0');
                // Capping after each digit keeps the next step small: at a cap of 65535 the
                // largest intermediate value is 655359, however many digits follow.
                if (value > saturation)
                    value = saturation;
                ++i;
            }
            // The separator is taken along with its number, so a ';' met by the outer loop stands
            // for an omitted parameter. "1;;3" gives 1, NOT_GIVEN, 3, while "5;" gives only 5.
            if (i < length && text[i] == ';')
                ++i;
            out[count++] = value;
        } else if (c == ';') {
            out[count++] = NOT_GIVEN;
            ++i;
        } else {
            ++i;
        }
    }
    return count;
}

// Cells of plain text; bytes of 0x80 and more show as spaces. Eight at a
// time where the processor has SSE2: a cell's character, widened to 32 bits
// (the padding after it zero), is paired with the attributes, as the cell
// lies in memory (a little-endian 16-bit character at 0, attributes at 4).
void storeTextCells(Cell* cells, const unsigned char* bytes, uint32_t n, uint32_t attributes)
{
    uint32_t i = 0;
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static_assert(sizeof(Cell) == 8 && offsetof(Cell, character) == 0 && offsetof(Cell, attributes) == 4,
                  "a cell is a 16-bit character in its first word and attributes in its second");
    const __m128i zero = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i attribute = _mm_set1_epi32(static_cast<int>(attributes));
    unsigned char* out = reinterpret_cast<unsigned char*>(cells);
    // Each pass reads 8 bytes and writes 64, so it runs only while 8 whole cells remain; neither
    // the text nor the line is overrun.
    for (; i + 8 <= n; i += 8) {
        __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i high = _mm_cmplt_epi8(b, zero); // 0x80 and more, as signed bytes
        // The mask is 0xFF in each byte to be replaced: those take the space, the others keep
        // their own value.
        b = _mm_or_si128(_mm_and_si128(high, space), _mm_andnot_si128(high, b));
        // Interleaving with zero twice widens bytes to 16 and then 32 bits, four cells in low and
        // four in upper. Interleaving those with the attributes gives two complete cells per
        // store.
        __m128i words = _mm_unpacklo_epi8(b, zero);
        __m128i low = _mm_unpacklo_epi16(words, zero);
        __m128i upper = _mm_unpackhi_epi16(words, zero);
        unsigned char* at = out + 8 * i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi32(low, attribute));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), _mm_unpackhi_epi32(low, attribute));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 32), _mm_unpacklo_epi32(upper, attribute));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 48), _mm_unpackhi_epi32(upper, attribute));
    }
#endif
    // Stores the up to 7 cells left over, or all of them where the block above is not compiled in.
    for (; i < n; ++i) {
        unsigned char b = bytes[i];
        cells[i] = Cell{b >= 0x80 ? uint16_t(' ') : uint16_t(b), attributes};
    }
}

// Writes exactly width digits with leading zeros; higher digits are dropped, so 0x12345 at width 4
// gives "2345".
void appendHex(string& out, uint32_t value, int width)
{
    static const char HEX[] = "0123456789abcdef";
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
        out += HEX[(value >> shift) & 0xF];
}

} // namespace

TerminalScreen::TerminalScreen()
    : main(MAIN_LINE_LIMIT), alternate(0), current(&main), columns(80), rows(24), regionTop(0), regionBottom(23),
      shift(0), pendingWrap(false), applicationCursorKeys(false), insertMode(false), state(NORMAL), changed{0, 0, 0, 0},
      linesMoved(false), bell(false)
{
    // The last two values make G0 plain and G1 graphics, so a lone SO already selects line
    // drawing. saved starts as a copy, which gives ESC 8 a valid position even if no ESC 7 came
    // before it.
    cursor = CursorState{0, 0, CELL_DEFAULT_ATTRIBUTES, 0, 1};
    saved = cursor;
}

TerminalScreen::~TerminalScreen() {}

const TerminalLine& TerminalScreen::getLine(uint32_t index) const
{
    const TerminalLine* line = current->find(index);
    return line ? *line : EMPTY_LINE;
}

CellRect TerminalScreen::feed(const char* bytes, uint32_t length)
{
    // Only the results start afresh. The parser's state and sequence are kept, so "ESC[3" at the
    // end of one feed and "1m" at the start of the next still make one sequence.
    changed = CellRect{0, 0, 0, 0};
    linesMoved = false;
    bell = false;
    int32_t oldColumn = cursor.column;
    int32_t oldRow = cursor.row;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (uint32_t i = 0; i < length;) {
        // Runs of printable bytes outside insert mode go in one step: the
        // same cells as byte by byte, without the per-byte bookkeeping.
        if (state == NORMAL && !insertMode && p[i] >= 0x20) {
            // The byte at i has already passed the test, so the run holds at least one byte.
            uint32_t end = i + 1;
            // Eight bytes at a time while none is below 0x20 (the test finds
            // any such byte; bytes of 0x80 and more are never flagged).
            while (end + 8 <= length) {
                uint64_t x;
                // Copied rather than read through a pointer, because the run may start at any
                // alignment.
                memcpy(&x, p + end, 8);
                // Subtracting 0x20 sets a byte's top bit if it was below 0x20, and ~x discards
                // bytes that had that bit before. 0x1B becomes 0xFB and is flagged; 0x41 becomes
                // 0x21 and is not; 0xC1 becomes 0xA1, but ~x masks it out.
                if (((x - 0x2020202020202020ull) & ~x & 0x8080808080808080ull) != 0)
                    break;
                end += 8;
            }
            // Finds the exact end of the run within the last eight bytes or the group that failed
            // the test.
            while (end < length && p[end] >= 0x20)
                ++end;
            printRun(p + i, end - i);
            i = end;
            continue;
        }
        // Only in the normal state: an ESC inside an unfinished sequence has to go through
        // control(), which drops what was collected.
        if (state == NORMAL && p[i] == ESC) {
            uint32_t used = wholeControlSequence(p + i, length - i);
            if (used) {
                i += used;
                continue;
            }
        }
        byte(p[i++]);
    }
    // Compares the position before and after the whole block, since plain cursor moves do not mark
    // cells themselves. Both cells need repainting, one to remove the cursor and one to show it.
    if (oldColumn != cursor.column || oldRow != cursor.row) {
        // The old position may lie off a screen that shrank meanwhile.
        if (static_cast<uint32_t>(oldColumn) < columns && static_cast<uint32_t>(oldRow) < rows)
            changeCell(static_cast<uint32_t>(oldColumn), static_cast<uint32_t>(oldRow));
        changeCell(static_cast<uint32_t>(cursor.column), static_cast<uint32_t>(cursor.row));
    }
    // Copied before any listener runs, because a nested feed() resets changed.
    CellRect result = changed;
    // Listeners last: one of them may feed or resize the screen again.
    Reference<EventListener> changes = changeListener;
    // Both listeners are picked up before either is called, so one that installs another during
    // its event does not alter who hears of this feed.
    Reference<EventListener> bells = bellListener;
    if (linesMoved && changes) {
        Reference<IEvent> event = new IEvent();
        changes->onEvent(event);
    }
    if (bell && bells) {
        Reference<IEvent> event = new IEvent();
        bells->onEvent(event);
    }
    return result;
}

// ESC [ digits and semicolons, then the final byte, all in this block: the
// form device output is made of (colours, cursor moves, erasing). It runs
// as byte() would run it, in one step; any other form, or one cut by the
// block's end, goes byte by byte. Answers the bytes used, or 0.
uint32_t TerminalScreen::wholeControlSequence(const unsigned char* p, uint32_t length)
{
    // The shortest form is ESC, '[' and a final byte.
    if (length < 3 || p[1] != '[')
        return 0;
    uint32_t end = 2;
    // The limit on collected bytes is also what keeps the parameter array below large enough, as
    // each byte yields at most one parameter.
    while (end < length && end - 2 < MAX_SEQUENCE && ((p[end] >= '0' && p[end] <= '9') || p[end] == ';'))
        ++end;
    if (end == length || p[end] < 0x40 || p[end] > 0x7E)
        return 0;
    // Read in place: no marker or intermediate can be among these bytes.
    const char* text = reinterpret_cast<const char*>(p + 2);
    int32_t parameters[MAX_SEQUENCE + 1];
    uint32_t count = readParameters(text, end - 2, parameters, MAX_PARAMETER);
    runSequence(p[end], 0, parameters, count, textref(text, end - 2));
    sequence.clear();
    state = NORMAL;
    // Counts ESC, '[' and the final byte: for ESC[31m end stops at 4, on the 'm', and 5 bytes are
    // used.
    return end + 1;
}

// Control bytes act at once in each state, even in the middle of a sequence. A CR between the
// digits of ESC[31m moves the cursor and the sequence goes on; only CAN, SUB and ESC change the
// state.
void TerminalScreen::byte(unsigned char b)
{
    if (b < 0x20) {
        control(b);
        return;
    }
    switch (state) {
    case NORMAL: print(b); break;
    case ESCAPE: escapeByte(b); break;
    case CONTROL_SEQUENCE: sequenceByte(b); break;
    }
}

void TerminalScreen::control(unsigned char b)
{
    switch (b) {
    case 0x00: break;
    case BEL: bell = true; break;
    // While a wrap is pending the cursor is held on the last column, so on 80 columns BS goes to
    // column 78. The flag must be cleared, or the next character would jump to a new line.
    case BS:
        if (cursor.column >= 1)
            --cursor.column;
        pendingWrap = false;
        break;
    case HT: {
        // Tab stops are fixed at every eighth column: from column 5 the next is 8, from 8 it is
        // 16, and from 75 the result 80 is clamped to 79.
        int64_t next = (static_cast<int64_t>(cursor.column) / 8 + 1) * 8;
        cursor.column = clampTo(next, 0, columns - 1);
        pendingWrap = false;
        break;
    }
    case LF:
    // The column stays as it is; a device that wants the start of the line sends CR as well.
    case VT: lineFeed(); break;
    case FF:
        cursor.column = 0;
        lineFeed();
        pendingWrap = false;
        break;
    case CR:
        cursor.column = 0;
        pendingWrap = false;
        break;
    // Only selects which of the cursor's two character-set flags print() and printRun() consult;
    // it does not change what the sets hold.
    case SO: shift = 1; break;
    case SI: shift = 0; break;
    case CAN:
    case SUB:
        // Abandon a sequence in progress (the DEC parser's "cancel").
        state = NORMAL;
        sequence.clear();
        break;
    case ESC:
        // An ESC inside a sequence starts a new one.
        state = ESCAPE;
        sequence.clear();
        break;
    default: logStream << "unknown ctrl " << static_cast<unsigned int>(b) << endl; break;
    }
}

// Stores one character at the cursor and advances it. This is the route for insert mode and for
// the text of a rejected sequence; printRun() must give the same cells for other text.
void TerminalScreen::print(unsigned char b)
{
    uint16_t character = b;
    if (b >= 0x80)
        character = ' ';
    else if ((shift ? cursor.g1Graphics : cursor.g0Graphics) && b >= 0x60)
        character = decGraphicsCharacter(b);
    // The wrap is delayed until another character arrives. A line of exactly 80 characters
    // followed by CR LF therefore moves down one row, not two.
    if (pendingWrap) {
        cursor.column = 0;
        lineFeed();
        pendingWrap = false;
    }
    TerminalLine& line = ensureCursorLine();
    uint32_t column = static_cast<uint32_t>(cursor.column);
    Cell cell{character, cursor.attributes};
    if (insertMode) {
        // ensureCursorLine() has made the line reach the cursor's column, so the insert position
        // is valid. Cells pushed past the last column are cut off, which is why the change extends
        // to the right edge.
        line.insert(line.begin() + column, cell);
        if (line.size() > columns)
            line.resize(columns);
        changeCell(column, static_cast<uint32_t>(cursor.row));
        changeCell(columns - 1, static_cast<uint32_t>(cursor.row));
    } else {
        if (column < line.size())
            line[column] = cell;
        else
            line.add(cell);
        changeCell(column, static_cast<uint32_t>(cursor.row));
    }
    ++cursor.column;
    // The cursor must stay on the screen, so after column 79 of 80 it remains at 79 and the flag
    // records that the line is full.
    if (static_cast<uint32_t>(cursor.column) >= columns) {
        pendingWrap = true;
        cursor.column = static_cast<int32_t>(columns - 1);
    }
}

// Handles one screen line per pass: 200 bytes from column 70 of 80 are stored as 10, 80, 80 and 30
// cells. The caller guarantees bytes of 0x20 or more and insert mode off.
void TerminalScreen::printRun(const unsigned char* bytes, uint32_t count)
{
    bool graphics = (shift ? cursor.g1Graphics : cursor.g0Graphics) != 0;
    while (count > 0) {
        if (pendingWrap) {
            cursor.column = 0;
            lineFeed();
            pendingWrap = false;
        }
        // Fetched anew on each pass, since the line feed above may have moved or removed lines.
        TerminalLine& line = ensureCursorLine();
        uint32_t column = static_cast<uint32_t>(cursor.column);
        // At least 1, because the cursor's column is below columns; each pass therefore makes
        // progress, and column + n - 1 below is a valid cell.
        uint32_t room = columns - column;
        uint32_t n = count < room ? count : room;
        // The line reaches the cursor (ensureCursorLine); the cells past its
        // end are all stored below, so they are opened without a fill.
        if (line.size() < column + n)
            line.extend(column + n - line.size());
        // Taken only after the line has its full length, as growing it could move its cells.
        Cell* cells = line.data() + column;
        uint32_t attributes = cursor.attributes;
        if (graphics) {
            for (uint32_t i = 0; i < n; ++i) {
                unsigned char b = bytes[i];
                cells[i] = Cell{b >= 0x80 ? uint16_t(' ') : decGraphicsCharacter(b), attributes};
            }
        } else {
            storeTextCells(cells, bytes, n, attributes);
        }
        uint32_t row = static_cast<uint32_t>(cursor.row);
        // The two ends are enough, since the rectangle covers the cells between them.
        changeCell(column, row);
        changeCell(column + n - 1, row);
        bytes += n;
        count -= n;
        column += n;
        if (column >= columns) {
            pendingWrap = true;
            column = columns - 1;
        }
        cursor.column = static_cast<int32_t>(column);
    }
}

// Collects a byte that does not finish the sequence. The 129th byte makes it too long, and the
// sequence is then given up.
void TerminalScreen::appendToSequence(unsigned char b)
{
    sequence.add(static_cast<char>(b));
    if (sequence.length() <= MAX_SEQUENCE)
        return;
    logStream << "ERROR: too big ESC sequence" << endl;
    // The state must be normal and the buffer empty before the replay, or the bytes would be
    // collected again. ESC and the '[' after it are not in the buffer, so they do not show.
    state = NORMAL;
    string text(sequence.text());
    sequence.clear();
    // The bytes show as text; none of them is ESC, so this never nests.
    for (uint32_t i = 0; i < text.length(); ++i)
        byte(static_cast<unsigned char>(text[i]));
}

// '[' opens a control sequence only directly after ESC. Bytes below '0' are collected and the
// first from '0' to '~' ends the sequence: in ESC ( 0 the '(' is kept and '0' is the final byte.
void TerminalScreen::escapeByte(unsigned char b)
{
    if (sequence.empty() && b == '[') {
        state = CONTROL_SEQUENCE;
        return;
    }
    if (b < '0' || b > '~') {
        appendToSequence(b);
        return;
    }
    executeEscape(b);
    sequence.clear();
    state = NORMAL;
}

// Everything outside 0x40-0x7E is collected, digits, ';' and markers alike. The action reads the
// buffer, so it is cleared only afterwards.
void TerminalScreen::sequenceByte(unsigned char b)
{
    if (b < 0x40 || b > 0x7E) {
        appendToSequence(b);
        return;
    }
    executeSequence(b);
    sequence.clear();
    state = NORMAL;
}

void TerminalScreen::executeEscape(unsigned char final)
{
    // '(' sets G0 and ')' sets G1. A final '0' selects the graphics; any other final byte selects
    // plain text.
    if (sequence.length() == 1 && (sequence[0] == '(' || sequence[0] == ')')) {
        uint8_t graphics = final == '0' ? 1 : 0;
        if (sequence[0] == '(')
            cursor.g0Graphics = graphics;
        else
            cursor.g1Graphics = graphics;
        return;
    }
    if (sequence.length() == 1 && sequence[0] == '#') {
        if (final != '8')
            return;
        // Cuts the buffer back to its scrollback, then appends a full screen of lines, so the
        // scrollback survives the test pattern.
        current->truncate(current->top());
        for (uint32_t r = 0; r < rows; ++r) {
            current->insertEmpty(current->count());
            current->line(current->count() - 1).resize(columns, Cell{'E', CELL_DEFAULT_ATTRIBUTES});
        }
        changeAll();
        return;
    }
    if (sequence.empty()) {
        switch (final) {
        case 'D': lineFeed(); return;
        case 'E':
            lineFeed();
            cursor.column = 0;
            pendingWrap = false;
            return;
        case 'M': reverseIndex(); return;
        // Keeps position, attributes and both character-set flags together; shift, the modes and
        // the scroll region are not part of it.
        case '7': saved = cursor; return;
        case '8':
            cursor = saved;
            // The screen may have become smaller since the position was saved.
            cursor.column = clampTo(cursor.column, 0, columns - 1);
            cursor.row = clampTo(cursor.row, 0, rows - 1);
            pendingWrap = false;
            return;
        case 'Z': send("\x1b[?1;2c"); return;
        // Accepted without effect, and without the log entry an unknown sequence gets.
        case 'N':
        case 'O': return;
        case 'c': reset(); return;
        default: break;
        }
    }
    logStream << "unknown ESC " << sequence.text() << static_cast<char>(final) << endl;
}

void TerminalScreen::executeSequence(unsigned char final)
{
    // A private marker (0x3C-0x3F) leads the parameters; intermediates
    // (0x20-0x2F) may follow them. Only '?' is read, and only by h, l and n;
    // any other form is reported and ignored, never run as its plain form.
    char marker = 0;
    bool intermediate = false;
    for (uint32_t i = 0; i < sequence.length(); ++i) {
        unsigned char c = static_cast<unsigned char>(sequence[i]);
        // A marker counts only as the first byte. ESC[>0c is thus logged and ignored instead of
        // being answered like ESC[0c.
        if (i == 0 && c >= 0x3C && c <= 0x3F)
            marker = static_cast<char>(c);
        else if (c >= 0x20 && c <= 0x2F)
            intermediate = true;
    }
    bool readsQuestion = final == 'h' || final == 'l' || final == 'n';
    if (intermediate || (marker && !(marker == '?' && readsQuestion))) {
        logStream << "unknown ESC[ " << sequence.text() << static_cast<char>(final) << endl;
        return;
    }

    int32_t parameters[MAX_SEQUENCE + 1];
    // A view of the collected bytes, not a copy, so the caller may clear the sequence only after
    // this has run.
    textref text = sequence.text();
    uint32_t count = readParameters(text.data(), text.length(), parameters, MAX_PARAMETER);
    runSequence(final, marker, parameters, count, text);
}

// Carries out a control sequence for both routes. An omitted parameter gets its default here, case
// by case, because the default differs: 1 for moves and deletions, 0 for erasing and modes.
void TerminalScreen::runSequence(unsigned char final, char marker, const int32_t* parameters, uint32_t count,
                                 const textref& text)
{
    int32_t pn = count > 0 ? parameters[0] : NOT_GIVEN;
    int32_t pm = count > 1 ? parameters[1] : NOT_GIVEN;

    switch (final) {
    // The limit is the screen's edge, not the scroll region's, and reaching it does not scroll.
    case 'A': cursor.row = clampTo(static_cast<int64_t>(cursor.row) - orDefault(pn, 1), 0, rows - 1); break;
    case 'B': cursor.row = clampTo(static_cast<int64_t>(cursor.row) + orDefault(pn, 1), 0, rows - 1); break;
    case 'C':
        cursor.column = clampTo(static_cast<int64_t>(cursor.column) + orDefault(pn, 1), 0, columns - 1);
        pendingWrap = false;
        break;
    case 'D':
        cursor.column = clampTo(static_cast<int64_t>(cursor.column) - orDefault(pn, 1), 0, columns - 1);
        pendingWrap = false;
        break;
    case 'H':
    case 'f':
        // Positions count from 1 on the wire: ESC[5;10H goes to row 4, column 9. An explicit 0
        // becomes -1 and clamps to the first row or column, the same as 1.
        cursor.row = clampTo(static_cast<int64_t>(orDefault(pn, 1)) - 1, 0, rows - 1);
        cursor.column = clampTo(static_cast<int64_t>(orDefault(pm, 1)) - 1, 0, columns - 1);
        pendingWrap = false;
        break;
    case 'J': eraseInDisplay(orDefault(pn, 0)); break;
    case 'K': eraseInLine(orDefault(pn, 0)); break;
    case 'P': deleteCharacters(orDefault(pn, 1)); break;
    case 'c':
        if (count == 0 || (count == 1 && pn == 0))
            send("\x1b[?1;2c");
        break;
    // Accepted without effect, as HT works with fixed stops.
    case 'g': break;
    case 'h':
    // Only the first parameter is read as a mode. An omitted one becomes 0, which setMode() logs
    // as unknown.
    case 'l': setMode(marker == '?', static_cast<uint32_t>(orDefault(pn, 0)), final == 'h'); break;
    case 'm':
        // Without a parameter the loop in selectRendition() would do nothing, so ESC[m is passed
        // on as an explicit 0, which restores the defaults.
        if (count == 0) {
            int32_t zero = 0;
            selectRendition(&zero, 1);
        } else {
            selectRendition(parameters, count);
        }
        break;
    // 5 asks for the status, 6 for the cursor's position, counted from 1: row 4, column 9 is
    // reported as ESC[5;10R. With the '?' marker only 6 is answered, and the reply carries the '?'
    // too.
    case 'n': {
        string reply("\x1b[");
        if (marker == '?') {
            if (pn != 6)
                break;
            reply += '?';
        } else if (pn == 5) {
            send("\x1b[0n");
            break;
        } else if (pn != 6) {
            break;
        }
        appendDecimal(reply, static_cast<uint32_t>(cursor.row) + 1);
        reply += ';';
        appendDecimal(reply, static_cast<uint32_t>(cursor.column) + 1);
        reply += 'R';
        send(reply.c_str());
        break;
    }
    case 'r': setRegion(pn, pm); break;
    default: logStream << "unknown ESC[ " << text << static_cast<char>(final) << endl; break;
    }
}

// Omitted and 0 both mean the screen's own edge, so ESC[r restores the full screen. On 24 rows
// ESC[5;99r gives rows 4 to 23, and ESC[30;40r gives top 29 above a clamped bottom of 23 and is
// ignored.
void TerminalScreen::setRegion(int32_t pn, int32_t pm)
{
    int64_t top = static_cast<int64_t>(pn == NOT_GIVEN || pn == 0 ? 1 : pn) - 1;
    int64_t bottom = pm == NOT_GIVEN || pm == 0 ? rows - 1 : static_cast<int64_t>(pm) - 1;
    if (bottom > static_cast<int64_t>(rows) - 1)
        bottom = rows - 1;
    // A region of fewer than two lines, or one that begins below the screen,
    // is ignored, as a VT100 does: line feeds in it would add lines and never
    // remove any.
    if (top >= bottom)
        return;
    regionTop = static_cast<int32_t>(top);
    regionBottom = static_cast<int32_t>(bottom);
}

void TerminalScreen::setMode(bool privateMode, uint32_t mode, bool on)
{
    if (!privateMode) {
        if (mode == 4)
            insertMode = on;
        else
            logStream << (on ? "don't know how to enable mode " : "don't know how to disable mode ") << mode << endl;
        return;
    }
    switch (mode) {
    case 1: applicationCursorKeys = on; break;
    // The width stays as the owner set it; switching the mode off needs no action.
    case 3:
        if (on)
            logStream << "WARNING: 132 mode is not implemented" << endl;
        break;
    case 47:
    case 1047: switchBuffer(on); break;
    default:
        logStream << (on ? "don't know how to enable private mode " : "don't know how to disable private mode ") << mode
                  << endl;
        break;
    }
}

void TerminalScreen::selectRendition(const int32_t* parameters, uint32_t count)
{
    // Works directly on the cursor's attributes, so printed cells pick up the result and ESC 7
    // saves it. Parameters apply from left to right, each on top of the one before.
    uint32_t& a = cursor.attributes;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t p = parameters[i] == NOT_GIVEN ? 0 : parameters[i];
        switch (p) {
        case 0: a = CELL_DEFAULT_ATTRIBUTES; break;
        case 1:
        case 22: a = (a & ~CELL_STYLE_MASK) | CELL_STYLE_BOLD; break;
        case 2: a &= ~(CELL_STYLE_MASK | CELL_BRIGHT); break;
        // Bold and underline share one style field, so setting either replaces the other; reverse
        // and bright are separate bits.
        case 4: a = (a & ~CELL_STYLE_MASK) | CELL_STYLE_UNDERLINE; break;
        case 5:
        case 7: a |= CELL_REVERSE; break;
        case 21: a |= CELL_BRIGHT; break;
        case 24: a &= ~CELL_STYLE_MASK; break;
        case 25:
        case 27: a &= ~CELL_REVERSE; break;
        case 38: a = (a & ~(CELL_STYLE_MASK | CELL_FOREGROUND_MASK)) | CELL_STYLE_UNDERLINE; break;
        case 39: a &= ~(CELL_STYLE_MASK | CELL_FOREGROUND_MASK); break;
        case 49: a = (a & ~CELL_BACKGROUND_MASK) | (CELL_WINDOW_BACKGROUND << CELL_BACKGROUND_SHIFT); break;
        default:
            // The last digit is the colour's index: 34 stores 4 as the foreground, 42 stores 2 as
            // the background. Other unknown numbers are passed over without a log entry.
            if (p >= 30 && p <= 37)
                a = (a & ~CELL_FOREGROUND_MASK) | (static_cast<uint32_t>(p - 30) << CELL_FOREGROUND_SHIFT);
            else if (p >= 40 && p <= 47)
                a = (a & ~CELL_BACKGROUND_MASK) | (static_cast<uint32_t>(p - 40) << CELL_BACKGROUND_SHIFT);
            break;
        }
    }
}

void TerminalScreen::eraseInDisplay(int32_t how)
{
    // Checked first, because ensureCursorLine() may add lines and an unknown argument must leave
    // the buffer alone.
    if (how < 0 || how > 2)
        return;
    // The lines from the top to the cursor must exist, since the cases below address them by
    // index.
    TerminalLine& line = ensureCursorLine();
    uint32_t column = static_cast<uint32_t>(cursor.column);
    uint32_t row = static_cast<uint32_t>(cursor.row);
    pendingWrap = false;
    if (how == 0) {
        // A line need not reach the right edge, and what is past its end counts as blank, so
        // erasing just shortens it.
        if (line.size() > column)
            line.resize(column);
        current->truncate(current->top() + row + 1);
        changeRows(row, rows);
    } else if (how == 1) {
        for (uint32_t r = 0; r < row; ++r)
            current->line(current->top() + r).clear();
        for (uint32_t c = 0; c < column && c < line.size(); ++c)
            line[c] = blankCell();
        changeRows(0, row + 1);
    } else {
        // Drops the screen's lines only. The scrollback and the cursor's position stay.
        current->truncate(current->top());
        changeAll();
    }
}

void TerminalScreen::eraseInLine(int32_t how)
{
    pendingWrap = false;
    // If the buffer ends above the cursor there is nothing to erase, so no line is created.
    TerminalLine* line = cursorLine();
    if (!line || how < 0 || how > 2)
        return;
    uint32_t column = static_cast<uint32_t>(cursor.column);
    if (how == 0) {
        if (line->size() > column)
            line->resize(column);
    } else if (how == 1) {
        for (uint32_t c = 0; c < column && c < line->size(); ++c)
            (*line)[c] = blankCell();
    } else {
        line->clear();
    }
    changeRows(static_cast<uint32_t>(cursor.row), static_cast<uint32_t>(cursor.row) + 1);
}

// Removes cells at the cursor and moves the rest of the line left. An explicit 0 deletes nothing,
// and a count beyond the line's end is cut to what is there.
void TerminalScreen::deleteCharacters(int32_t n)
{
    pendingWrap = false;
    TerminalLine* line = cursorLine();
    uint32_t column = static_cast<uint32_t>(cursor.column);
    if (!line || n <= 0 || column >= line->size())
        return;
    uint32_t rest = line->size() - column;
    uint32_t count = static_cast<uint32_t>(n) < rest ? static_cast<uint32_t>(n) : rest;
    if (count == rest) {
        // The line keeps its length: blanks in the last cell's attributes.
        Cell fill{32, line->back().attributes};
        // Blanks are added before the erase. With 10 cells and the cursor at 7, deleting 5 is cut
        // to 3: the line grows to 13 and returns to 10, its last three blank. Deleting 3 at column
        // 2 instead leaves 7 cells.
        line->insert(line->end(), count, fill);
    }
    line->erase(line->begin() + column, line->begin() + column + count);
    changeRows(static_cast<uint32_t>(cursor.row), static_cast<uint32_t>(cursor.row) + 1);
}

// Moves down one row, or scrolls the region when the cursor is on its bottom row. Below the region
// the cursor stops at the last row without scrolling.
void TerminalScreen::lineFeed()
{
    if (cursor.row != regionBottom) {
        if (static_cast<uint32_t>(cursor.row) + 1 < rows)
            ++cursor.row;
        return;
    }
    if (regionTop == 0) {
        changeAll();
        // A region that starts at row 0 feeds the scrollback. This moves the whole screen,
        // including rows below the region, so all of it is marked as changed.
        current->scroll(1, rows);
        linesMoved = true;
    } else {
        uint32_t index = current->top() + static_cast<uint32_t>(regionTop);
        if (index < current->count()) {
            changeRows(static_cast<uint32_t>(regionTop), static_cast<uint32_t>(cursor.row) + 1);
            // Under a fixed heading the region's top line is discarded and does not enter the
            // scrollback.
            current->remove(index);
        }
    }
    // Computed after the scroll, which may have changed the top. With a region of rows 0 to 10,
    // the line of row 11 has slid to row 10; inserting a blank there pushes it back to 11. If the
    // buffer ends earlier, the row is blank already.
    uint32_t bottom = current->top() + static_cast<uint32_t>(regionBottom);
    if (bottom <= current->count())
        current->insertEmpty(bottom);
}

// The mirror of lineFeed(): at the region's top row its lines move down one, otherwise the cursor
// moves up. The bottom line goes first, so rows below the region keep their place and the buffer
// does not outgrow the screen. In a region of rows 4 to 9, row 9 is lost and rows 4 to 8 become 5
// to 9.
void TerminalScreen::reverseIndex()
{
    if (cursor.row != regionTop) {
        if (cursor.row > 0)
            --cursor.row;
        return;
    }
    changeRows(static_cast<uint32_t>(regionTop), static_cast<uint32_t>(regionBottom) + 1);
    uint32_t bottom = current->top() + static_cast<uint32_t>(regionBottom);
    if (bottom < current->count())
        current->remove(bottom);
    uint32_t top = current->top() + static_cast<uint32_t>(regionTop);
    if (top <= current->count())
        current->insertEmpty(top);
}

void TerminalScreen::reset()
{
    cursor = CursorState{0, 0, CELL_DEFAULT_ATTRIBUTES, 0, 1};
    // No blank lines are stored in exchange; ensureCursorLine() adds them once something is
    // printed.
    main.clear();
    alternate.clear();
    changeAll();
    linesMoved = true;
}

// Only the lines differ between the buffers. Cursor, attributes, modes and scroll region belong to
// the screen and carry over.
void TerminalScreen::switchBuffer(bool alternateBuffer)
{
    current = alternateBuffer ? &alternate : &main;
    changeAll();
    linesMoved = true;
}

void TerminalScreen::setRows(uint32_t r)
{
    if (r == 0)
        r = 1;
    if (r == rows)
        return;
    // Positive when the screen shrinks, which is the direction in which scroll() moves lines into
    // the scrollback.
    int64_t delta = static_cast<int64_t>(rows) - r;
    ScreenBuffer* other = current == &main ? &alternate : &main;
    uint32_t back = 0;
    int64_t moved = 0;
    if (delta > 0) {
        // Shrinking moves only as many lines into the scrollback as keep the
        // cursor on its own line; lines below the new bottom go. (Moving
        // every removed row up would take the cursor's line off the screen
        // of a window whose output has not reached its bottom yet.)
        int64_t up = static_cast<int64_t>(cursor.row) - (static_cast<int64_t>(r) - 1);
        if (up < 0)
            up = 0;
        // From 24 rows to 10 with the cursor on row 15, six lines go up and the cursor lands on
        // row 9. With the cursor on row 3 none go, and the lines past row 9 are cut off.
        current->scroll(up, r);
        if (current->count() > current->top() + r)
            current->truncate(current->top() + r);
        // The cursor belongs to the buffer in use, so the other one simply moves by the full
        // difference.
        other->scroll(delta, r);
        moved = -up;
    } else {
        // Growing brings scrollback lines back above the screen and adds the
        // rest of the rows below, so an empty screen keeps its cursor at the
        // top.
        back = current->scroll(delta, r);
        other->scroll(delta, r);
        moved = back;
    }
    // The cursor follows its line, by as many rows as the lines were moved.
    cursor.row = clampTo(static_cast<int64_t>(cursor.row) + moved, 0, static_cast<int64_t>(r) - 1);
    rows = r;
    // The old region may reach past the new bottom, so it becomes the full screen again.
    regionTop = 0;
    regionBottom = static_cast<int32_t>(r - 1);
    changeAll();
}

// Stored lines are neither wrapped again nor cut: cells past a narrower edge stay in the buffer
// and are there when the screen widens.
void TerminalScreen::setColumns(uint32_t c)
{
    if (c == 0)
        c = 1;
    if (c == columns)
        return;
    columns = c;
    if (static_cast<uint32_t>(cursor.column) > c - 1)
        cursor.column = static_cast<int32_t>(c - 1);
    changeAll();
}

// Looks up the cursor's line without creating it; the answer is null when the buffer ends above
// the cursor.
TerminalLine* TerminalScreen::cursorLine()
{
    uint32_t index = current->top() + static_cast<uint32_t>(cursor.row);
    return index < current->count() ? &current->line(index) : nullptr;
}

// Adds empty lines down to the cursor's row and blanks up to its column, so a caller may store at
// that column at once. After a move to column 10 of an empty line, cells 0 to 9 become blanks. The
// reference holds only until lines are added or removed.
TerminalLine& TerminalScreen::ensureCursorLine()
{
    uint32_t index = current->top() + static_cast<uint32_t>(cursor.row);
    while (current->count() <= index)
        current->insertEmpty(current->count());
    TerminalLine& line = current->line(index);
    uint32_t column = static_cast<uint32_t>(cursor.column);
    if (line.size() < column)
        line.resize(column, blankCell());
    return line;
}

void TerminalScreen::send(const char* bytes)
{
    // Held in a local for the length of the call, since the listener may replace itself. Without a
    // listener the reply is dropped.
    Reference<EventListener> listener = outputListener;
    if (!listener)
        return;
    Reference<IEvent> event = new TextEvent(string(bytes));
    listener->onEvent(event);
}

// Grows the rectangle to include one cell. Changes at column 2, row 1 and column 70, row 5 give
// columns 2 to 70 of rows 1 to 5, so it may cover cells that did not change. It does not clip;
// callers pass cells on the screen.
void TerminalScreen::changeCell(uint32_t column, uint32_t row)
{
    if (changed.empty()) {
        changed = CellRect{column, row, column + 1, row + 1};
        return;
    }
    if (column < changed.left)
        changed.left = column;
    if (column + 1 > changed.right)
        changed.right = column + 1;
    if (row < changed.top)
        changed.top = row;
    if (row + 1 > changed.bottom)
        changed.bottom = row + 1;
}

// toRow is excluded. The check for an empty range comes before toRow - 1, which would wrap at 0;
// marking two opposite corners then covers the full width.
void TerminalScreen::changeRows(uint32_t fromRow, uint32_t toRow)
{
    if (toRow > rows)
        toRow = rows;
    if (fromRow >= toRow)
        return;
    changeCell(0, fromRow);
    changeCell(columns - 1, toRow - 1);
}

void TerminalScreen::changeAll() { changeRows(0, rows); }

string TerminalScreen::dump() const
{
    string out("screen ");
    appendDecimal(out, columns);
    out += 'x';
    appendDecimal(out, rows);
    out += current == &alternate ? " alternate" : " main";
    out += " cursor ";
    appendDecimal(out, static_cast<uint32_t>(cursor.column));
    out += ',';
    appendDecimal(out, static_cast<uint32_t>(cursor.row));
    out += pendingWrap ? " wrap" : "";
    out += " attr ";
    // Four digits show the low 16 bits of the attributes.
    appendHex(out, cursor.attributes, 4);
    out += "\nmodes insert ";
    out += insertMode ? '1' : '0';
    out += " appcursor ";
    out += applicationCursorKeys ? '1' : '0';
    out += " shift ";
    appendDecimal(out, shift);
    out += " g0 ";
    out += cursor.g0Graphics ? "graphics" : "ascii";
    out += " g1 ";
    out += cursor.g1Graphics ? "graphics" : "ascii";
    out += " region ";
    appendDecimal(out, static_cast<uint32_t>(regionTop));
    out += '-';
    appendDecimal(out, static_cast<uint32_t>(regionBottom));
    out += "\nscrollback ";
    appendDecimal(out, current->top());
    out += " lines ";
    appendDecimal(out, current->count() - current->top());
    out += '\n';
    for (uint32_t index = current->top(); index < current->count(); ++index) {
        const TerminalLine& line = current->line(index);
        out += '|';
        for (uint32_t c = 0; c < line.size(); ++c) {
            uint16_t ch = line[c].character;
            if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
                out += static_cast<char>(ch);
            } else {
                out += "\\u";
                appendHex(out, ch, 4);
            }
        }
        out += "|\n";
        // Joins neighbouring cells with equal attributes into one entry with both columns
        // included. Runs in the default attributes are left out, so a plain line adds nothing
        // here.
        for (uint32_t c = 0; c < line.size();) {
            uint32_t a = line[c].attributes;
            uint32_t end = c + 1;
            while (end < line.size() && line[end].attributes == a)
                ++end;
            if (a != CELL_DEFAULT_ATTRIBUTES) {
                out += "  attr ";
                appendDecimal(out, c);
                out += '-';
                appendDecimal(out, end - 1);
                out += ' ';
                appendHex(out, a, 4);
                out += '\n';
            }
            c = end;
        }
    }
    return out;
}
