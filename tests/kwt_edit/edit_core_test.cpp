// The edit field's text model as tables of (text, caret, selection, input) ->
// (text, caret, selection, whether the change listeners hear of it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/widget/edit_core.h"

namespace {

// Stands in the caret column for a field without the focus. prepare() then skips the focus and the
// press, and a row can still carry a selection.
const uint32_t NC = EditCore::NO_CARET;

// OP_MOVE and OP_SHIFT_MOVE both end in EditCore::move() and differ only in the flag that extends
// the selection.
enum OpKind { OP_CHAR, OP_MOVE, OP_SHIFT_MOVE, OP_PASTE, OP_DELETE_SELECTION, OP_SELECT };

// One input step. All kinds share these fields; the helpers below set those a kind does not use to
// 0 or null, and apply() reads only the ones that belong to the kind.
struct Op {
    OpKind kind;
    int arg;          // character, move key, position or anchor
    int arg2;         // selection end
    // Not owned: the characters must outlive the table, as string literals do.
    const char* text; // paste or set text (length from the string, or textLength)
    uint32_t textLength;
};

Op ch(int c) { return Op{OP_CHAR, c, 0, nullptr, 0}; }
Op mv(EditCore::Move m) { return Op{OP_MOVE, m, 0, nullptr, 0}; }
Op shiftMv(EditCore::Move m) { return Op{OP_SHIFT_MOVE, m, 0, nullptr, 0}; }
// Takes the length explicitly so that a zero byte can be part of the pasted text, as in
// paste("ab\0cd", 5); the overload below measures with strlen and would stop at that zero.
Op paste(const char* t, uint32_t n) { return Op{OP_PASTE, 0, 0, t, n}; }
Op paste(const char* t) { return paste(t, static_cast<uint32_t>(strlen(t))); }
Op del() { return Op{OP_DELETE_SELECTION, 0, 0, nullptr, 0}; }
// Positions travel through the int fields and are cast back in apply(), so 0xFFFFFFFF is stored as
// -1 and reaches setSelection() as 0xFFFFFFFF again.
Op sel(uint32_t a, uint32_t e) { return Op{OP_SELECT, static_cast<int>(a), static_cast<int>(e), nullptr, 0}; }

// A snapshot of the model. The anchor is where the selection began and the end is where it was
// extended to, so a backward selection has anchor > end: {"abcdef", 1, 4, 1} selects "bcd" with
// the caret at its left. Anchor equal to end means nothing is selected.
struct State {
    const char* text;
    uint32_t caret;
    uint32_t anchor;
    uint32_t end;
};

// Puts the model into a state through its own operations: the text set,
// the focus taken (caret at the end, all selected), then the selection.
void prepare(EditCore& core, const State& s, bool editable)
{
    core.setText(string(s.text), false);
    if (s.caret != NC) {
        core.focusGained();
        // Taking the focus without a caret selects everything; the press replaces that with an
        // empty selection at the wanted caret.
        core.pressAt(s.caret);
        // Needed only when the row differs from what the press left behind, which is caret, anchor
        // and end all on one position.
        if (s.anchor != s.end || s.anchor != s.caret)
            core.setSelection(s.anchor, s.end);
    } else {
        // Must not create a caret; the check of getCaret() against NC below relies on that.
        core.setSelection(s.anchor, s.end);
    }
    // Comes last so that reaching the state does not depend on how a read-only model treats the
    // calls above.
    core.setEditable(editable);
    // Confirms that the starting state was really reached, since a wrong start would make the
    // row's result meaningless. A failing ASSERT leaves only this function, which has to return
    // void for it.
    ASSERT_EQ(core.getCaret(), s.caret);
    ASSERT_EQ(core.getAnchor(), s.anchor);
    ASSERT_EQ(core.getEnd(), s.end);
}

// Runs one step and hands back the model's effect bits, from which the table test picks NOTIFY.
unsigned int apply(EditCore& core, const Op& op)
{
    switch (op.kind) {
    // The cast passes the character as a byte from 0 to 255, so 0xE9 arrives as 233 and not as a
    // negative char.
    case OP_CHAR: return core.typeChar(static_cast<unsigned char>(op.arg));
    case OP_MOVE: return core.move(static_cast<EditCore::Move>(op.arg), false);
    case OP_SHIFT_MOVE: return core.move(static_cast<EditCore::Move>(op.arg), true);
    case OP_PASTE: return core.paste(op.text, op.textLength);
    case OP_DELETE_SELECTION: return core.deleteSelection();
    case OP_SELECT: return core.setSelection(static_cast<uint32_t>(op.arg), static_cast<uint32_t>(op.arg2));
    }
    // Reached only by a kind without a case above; no bits set means nothing to report.
    return 0;
}

// One table row: from the state before, all input steps run in order, and only the final state is
// compared. The told flag is true if at least one of the steps set NOTIFY.
struct Case {
    const char* name;
    State before;
    bool editable;
    std::vector<Op> input;
    State after;
    bool told;
};

// Built from pointer and length, so a zero byte left in the text by mistake would show up in the
// comparison instead of cutting it short.
std::string textOf(const EditCore& core) { return std::string(core.getText().data(), core.getText().length()); }

} // namespace

TEST(EditCore, KeysCharactersAndPastesAsTable)
{
    // The rows keep only c_str() pointers to these strings, so the strings must stay alive and
    // unchanged while the table is used. The two lengths sit on either side of the typing limit:
    // at 4096 a typed character is dropped, at 4095 it still goes in. A paste may go past it,
    // giving 4098 characters here.
    static const std::string full(4096, 'x');
    static const std::string almost(4095, 'x');
    static const std::string typedBeforeAlmost = "y" + almost;
    static const std::string pastedBeforeFull = "ab" + full;
    // States read as text, caret, anchor, end. In "typing replaces the selection", 1 to 4 of
    // "abcdef" covers "bcd"; Z takes its place, giving "aZef" with everything collapsed at 2, just
    // after the new character. The told column does not simply mean that the text changed: a paste
    // that inserts nothing, deleting an empty selection and deleteSelection() on a read-only field
    // all notify, while moves and selections do not.
    const Case cases[] = {
        {"typing inserts at the caret", {"abc", 1, 1, 1}, true, {ch('X')}, {"aXbc", 2, 2, 2}, true},
        {"typing replaces the selection", {"abcdef", 4, 1, 4}, true, {ch('Z')}, {"aZef", 2, 2, 2}, true},
        {"typing a byte above 127", {"", 0, 0, 0}, true, {ch(0xE9)}, {"\xE9", 1, 1, 1}, true},
        {"a read-only field takes nothing",
         {"abc", 1, 1, 1},
         false,
         {ch('X'), ch(8), ch(127)},
         {"abc", 1, 1, 1},
         false},
        {"the typing limit drops a character",
         {full.c_str(), 5, 5, 5},
         true,
         {ch('y')},
         {full.c_str(), 5, 5, 5},
         false},
        {"one below the limit still types",
         {almost.c_str(), 0, 0, 0},
         true,
         {ch('y')},
         {typedBeforeAlmost.c_str(), 1, 1, 1},
         true},
        {"paste ignores the typing limit",
         {full.c_str(), 0, 0, 0},
         true,
         {paste("ab")},
         {pastedBeforeFull.c_str(), 2, 2, 2},
         true},
        {"other control characters are ignored",
         {"abc", 1, 1, 1},
         true,
         {ch(9), ch(13), ch(1)},
         {"abc", 1, 1, 1},
         false},
        {"backspace deletes left of the caret", {"abc", 2, 2, 2}, true, {ch(8)}, {"ac", 1, 1, 1}, true},
        {"backspace at the start changes nothing", {"abc", 0, 0, 0}, true, {ch(8)}, {"abc", 0, 0, 0}, false},
        {"backspace at the end", {"abc", 3, 3, 3}, true, {ch(8)}, {"ab", 2, 2, 2}, true},
        {"backspace deletes a selection", {"abcdef", 1, 4, 1}, true, {ch(8)}, {"aef", 1, 1, 1}, true},
        {"delete removes right of the caret", {"abc", 1, 1, 1}, true, {ch(127)}, {"ac", 1, 1, 1}, true},
        {"delete at the end changes nothing", {"abc", 3, 3, 3}, true, {ch(127)}, {"abc", 3, 3, 3}, false},
        {"delete removes a backward selection", {"abcdef", 2, 5, 2}, true, {ch(127)}, {"abf", 2, 2, 2}, true},
        {"home and end", {"abc", 1, 1, 1}, true, {mv(EditCore::MOVE_END)}, {"abc", 3, 3, 3}, false},
        {"home", {"abc", 2, 2, 2}, true, {mv(EditCore::MOVE_HOME)}, {"abc", 0, 0, 0}, false},
        {"left at the start stays", {"abc", 0, 0, 0}, true, {mv(EditCore::MOVE_LEFT)}, {"abc", 0, 0, 0}, false},
        {"right at the end stays", {"abc", 3, 3, 3}, true, {mv(EditCore::MOVE_RIGHT)}, {"abc", 3, 3, 3}, false},
        {"shift right twice selects two",
         {"abcdef", 2, 2, 2},
         true,
         {shiftMv(EditCore::MOVE_RIGHT), shiftMv(EditCore::MOVE_RIGHT)},
         {"abcdef", 4, 2, 4},
         false},
        {"left without shift collapses at the moved caret",
         {"abcdef", 4, 2, 4},
         true,
         {mv(EditCore::MOVE_LEFT)},
         {"abcdef", 3, 3, 3},
         false},
        {"shift home selects back to the start",
         {"abcdef", 4, 4, 4},
         true,
         {shiftMv(EditCore::MOVE_HOME)},
         {"abcdef", 0, 4, 0},
         false},
        {"shift end then shift left",
         {"abcdef", 1, 1, 1},
         true,
         {shiftMv(EditCore::MOVE_END), shiftMv(EditCore::MOVE_LEFT)},
         {"abcdef", 5, 1, 5},
         false},
        {"select all as ctrl+A does", {"abc", 1, 1, 1}, true, {sel(0, 3)}, {"abc", 3, 0, 3}, false},
        {"a selection beyond the text is limited",
         {"abc", 1, 1, 1},
         true,
         {sel(0, 0xFFFFFFFF)},
         {"abc", 3, 0, 3},
         false},
        {"paste stops at a line break", {"xy", 1, 1, 1}, true, {paste("abc\r\ndef")}, {"xabcy", 4, 4, 4}, true},
        {"paste of a leading tab inserts nothing yet tells",
         {"xy", 1, 1, 1},
         true,
         {paste("\tabc")},
         {"xy", 1, 1, 1},
         true},
        {"paste stops at a byte above 127", {"", 0, 0, 0}, true, {paste("ab\xC3\xA9")}, {"ab", 2, 2, 2}, true},
        {"paste stops at an embedded zero", {"", 0, 0, 0}, true, {paste("ab\0cd", 5)}, {"ab", 2, 2, 2}, true},
        {"paste keeps DEL, which is above 31",
         {"", 0, 0, 0},
         true,
         {paste("a\x7F"
                "b")},
         {"a\x7F"
          "b",
          3, 3, 3},
         true},
        {"paste replaces the selection", {"abcdef", 5, 1, 5}, true, {paste("XY")}, {"aXYf", 3, 3, 3}, true},
        {"paste into a read-only field does nothing", {"abc", 1, 1, 1}, false, {paste("XY")}, {"abc", 1, 1, 1}, false},
        {"paste without a caret appends", {"abc", NC, 0, 0}, true, {paste("XY")}, {"abcXY", NC, 5, 5}, true},
        {"deleting without a caret leaves it at the end", {"abcdef", NC, 1, 3}, true, {del()}, {"adef", 4, 1, 1}, true},
        {"deleting an empty selection still tells", {"abc", 1, 1, 1}, true, {del()}, {"abc", 1, 1, 1}, true},
        {"read-only deleteSelection keeps the text", {"abcdef", 4, 1, 4}, false, {del()}, {"abcdef", 4, 1, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each row, so no scroll position, selection or read-only setting
        // carries over.
        EditCore core;
        prepare(core, c.before, c.editable);
        bool told = false;
        for (const Op& op : c.input)
            told |= (apply(core, op) & EditCore::NOTIFY) != 0;
        EXPECT_EQ(textOf(core), c.after.text);
        EXPECT_EQ(core.getCaret(), c.after.caret);
        EXPECT_EQ(core.getAnchor(), c.after.anchor);
        EXPECT_EQ(core.getEnd(), c.after.end);
        EXPECT_EQ(told, c.told);
    }
}

// Follows one model through focus, press and drag. The order matters: focusGained() selects all
// only if no caret exists yet, which is how tabbing in and clicking in come to differ.
TEST(EditCore, FocusSelectsAllClickPlacesCaretLeavingDropsSelection)
{
    EditCore core;
    core.setText(string("hello"), false);
    EXPECT_FALSE(core.hasCaret());
    // Tabbing in: no caret yet, so all is selected with the caret at the end.
    core.focusGained();
    EXPECT_EQ(core.getCaret(), 5u);
    EXPECT_EQ(core.getAnchor(), 0u);
    EXPECT_EQ(core.getEnd(), 5u);
    // Losing the focus removes the caret and the selection, so the press that follows starts like
    // a first click.
    core.focusLost();
    EXPECT_FALSE(core.hasCaret());
    EXPECT_FALSE(core.hasSelection());
    // A click sets the caret before the focus arrives: nothing gets selected.
    core.pressAt(2);
    core.focusGained();
    EXPECT_EQ(core.getCaret(), 2u);
    EXPECT_FALSE(core.hasSelection());
    // Dragging extends from the press.
    core.dragTo(4);
    EXPECT_EQ(core.getAnchor(), 2u);
    EXPECT_EQ(core.getEnd(), 4u);
    EXPECT_EQ(core.getCaret(), 4u);
    // Dragging to the position already reached reports no effect at all.
    EXPECT_EQ(core.dragTo(4), 0u);
}

// The second argument of setText() says whether the field has the focus. What becomes of caret and
// selection depends on it and on what was selected before.
TEST(EditCore, SetTextKeepsOrDropsTheCaret)
{
    EditCore core;
    core.setText(string("abc"), false);
    core.focusGained();
    // All selected while focused: the new text is all selected too.
    unsigned int effect = core.setText(string("longer text"), true);
    // Text set by the program is not announced to the change listeners, unlike typed or pasted
    // text.
    EXPECT_EQ(effect & EditCore::NOTIFY, 0u);
    EXPECT_EQ(core.getAnchor(), 0u);
    EXPECT_EQ(core.getEnd(), 11u);
    EXPECT_EQ(core.getCaret(), 11u);
    // A caret inside the text stays, limited to a shorter text.
    core.pressAt(8);
    // The caret at 8 lies beyond the 4 characters of "tiny", so it is pulled back to 4 with
    // nothing selected.
    core.setText(string("tiny"), true);
    EXPECT_EQ(core.getCaret(), 4u);
    EXPECT_FALSE(core.hasSelection());
    // Setting the text it already holds is no change, so no effect bits come back.
    EXPECT_EQ(core.setText(string("tiny"), true), 0u);
    // Without the focus the caret is dropped when all was selected.
    core.setSelection(0, 4);
    core.focusLost();
    core.setText(string("other"), false);
    EXPECT_FALSE(core.hasCaret());
}

namespace {

// Characters of 10 pixels, or of the given widths.
vector<int> positions(const std::vector<int>& widths)
{
    // Holds running sums: entry i is the right edge of character i, without the inset. Widths 10,
    // 20, 6, 10 give 10, 30, 36, 46. The left edge of the first character, 0, is not stored, so
    // there are as many entries as characters.
    vector<int> out;
    int x = 0;
    for (int w : widths) {
        x += w;
        out.add(x);
    }
    return out;
}

// The round parentheses matter: they make n copies of width, where braces would make a list of two
// numbers. For 30 and 10 the result is 10, 20, up to 300.
vector<int> evenPositions(uint32_t n, int width) { return positions(std::vector<int>(n, width)); }

} // namespace

// With the inset of 3 the character edges lie at 3, 13, 33, 39 and 49, so the midpoints are 8, 23,
// 36 and 44. A click exactly on a midpoint goes to the right-hand edge: 22 gives position 1, 23
// gives 2.
TEST(EditCore, PositionAtXRoundsToTheNearerCharacterEdge)
{
    EditCore core;
    core.setText(string("abcd"), false);
    core.setPositions(positions({10, 20, 6, 10}));
    const int inset = 3;
    struct {
        int x;
        uint32_t position;
    } const cases[] = {
        {-20, 0}, {3, 0}, {7, 0}, {8, 1}, {12, 1}, {22, 1}, {23, 2}, {35, 2}, {36, 3}, {43, 3}, {44, 4}, {500, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(core.positionAt(c.x, inset), c.position);
    }
    EXPECT_EQ(core.xOf(0, inset), 3);
    EXPECT_EQ(core.xOf(2, inset), 33);
    EXPECT_EQ(core.xOf(4, inset), 49);
}

// With an inset of 3 on each side the text has 94 pixels, room for nine whole characters.
TEST(EditCore, ScrollingKeepsFiveCharactersOfLookAhead)
{
    // 30 characters of 10 pixels in a field 100 pixels wide, inset 3.
    const int width = 100, inset = 3;
    EditCore core;
    core.setText(string(30, 'm'), false);
    core.focusGained();
    core.setPositions(evenPositions(30, 10));
    // The focus put the caret at the end, so the walk has to be started from the left explicitly.
    core.move(EditCore::MOVE_HOME, false);
    core.scrollIntoView(width, inset);
    EXPECT_EQ(core.getFirstVisible(), 0u);
    // Walking right: the caret stays clear of the right edge, and each time
    // the view jumps, five characters beyond the caret come into view.
    int jumps = 0;
    for (uint32_t i = 1; i <= 30; ++i) {
        core.move(EditCore::MOVE_RIGHT, false);
        // Taken after the move and before scrolling, so the comparison below sees only what
        // scrollIntoView() changed.
        uint32_t before = core.getFirstVisible();
        core.scrollIntoView(width, inset);
        int x = core.xOf(core.getCaret(), inset);
        // The caret may be at most nine characters past the first visible one: nine give x = 93,
        // and 95 is below 97; ten would give 103.
        EXPECT_LT(x + 2, width - 3) << "caret " << i;
        EXPECT_GE(x, inset);
        if (core.getFirstVisible() != before) {
            ++jumps;
            // Limited to 30 because there is no position after the last character: at caret 27 the
            // look-ahead ends at 30, not 32.
            EXPECT_LE(core.xOf(i + 5 < 30 ? i + 5 : 30, inset), width - 3) << "look-ahead at caret " << i;
        }
    }
    EXPECT_GE(jumps, 3);
    EXPECT_GT(core.getFirstVisible(), 0u);
    // Home scrolls back to the start; left of the view keeps five behind.
    core.move(EditCore::MOVE_HOME, false);
    core.scrollIntoView(width, inset);
    EXPECT_EQ(core.getFirstVisible(), 0u);
    core.move(EditCore::MOVE_END, false);
    core.scrollIntoView(width, inset);
    // With the caret at 30 the view starts at 21 or later, so 12 is to the left of it. Scrolling
    // back leaves five characters before the caret: 12 - 5 = 7.
    core.setSelection(12, 12);
    core.scrollIntoView(width, inset);
    EXPECT_EQ(core.getFirstVisible(), 7u);
}

// Covers the view's start when the room grows or the text shrinks. setPositions() follows each
// setText(), because the measured edges belong to one particular text.
TEST(EditCore, LimitScrollingLeavesNoEmptyRoomAndShrinkingTextStaysInBounds)
{
    EditCore core;
    core.setText(string(30, 'm'), false);
    core.focusGained();
    core.setPositions(evenPositions(30, 10));
    core.scrollIntoView(100, 3);
    uint32_t scrolled = core.getFirstVisible();
    EXPECT_GT(scrolled, 0u);
    // A wider field shows all once limited.
    core.limitScrolling(400);
    // All 30 characters take 300 pixels and fit into 400, so there is no reason left to stay
    // scrolled.
    EXPECT_EQ(core.getFirstVisible(), 0u);
    // A text set far shorter than the view's start, with fewer positions.
    core.scrollIntoView(100, 3);
    core.setText(string("ab"), true);
    core.setPositions(evenPositions(2, 10));
    // Before limitScrolling() runs, the view's start is only required to be inside the text; going
    // back to 0 is checked after it.
    EXPECT_LE(core.getFirstVisible(), 2u);
    core.limitScrolling(100);
    EXPECT_EQ(core.getFirstVisible(), 0u);
    // Measuring fewer characters than the text holds keeps every index inside.
    core.setText(string("abcdef"), true);
    core.setPositions(evenPositions(3, 10));
    EXPECT_LE(core.getEnd(), 3u);
    EXPECT_LE(core.getCaret(), 3u);
    EXPECT_EQ(core.positionAt(1000, 0), 3u);
}

// highlight() takes the left and right edge of the text rectangle and fills in the visible part of
// the selection, in pixels and in positions. It returns false when there is nothing to paint.
TEST(EditCore, HighlightCoversTheVisiblePartOfTheSelection)
{
    EditCore core;
    core.setText(string(30, 'm'), false);
    core.focusGained();
    core.setPositions(evenPositions(30, 10));
    EditCore::Highlight h;
    core.setSelection(2, 5);
    ASSERT_TRUE(core.highlight(3, 97, &h));
    // Two characters of 10 pixels after the inset: 3 + 20 = 23, and three selected characters make
    // the width 30.
    EXPECT_EQ(h.x, 23);
    EXPECT_EQ(h.width, 30);
    EXPECT_EQ(h.lo, 2u);
    EXPECT_EQ(h.hi, 5u);
    // Cut at the right edge of the text rectangle.
    core.setSelection(5, 20);
    ASSERT_TRUE(core.highlight(3, 97, &h));
    EXPECT_EQ(h.x, 53);
    // The selection would run from 53 to 203; cut at 97 it leaves 44.
    EXPECT_EQ(h.width, 44);
    // Scrolled past the selection's start: the highlight starts at the view.
    core.scrollIntoView(100, 3);
    uint32_t first = core.getFirstVisible();
    ASSERT_GT(first, 5u);
    ASSERT_TRUE(core.highlight(3, 97, &h));
    EXPECT_EQ(h.lo, first);
    EXPECT_EQ(h.x, 3);
    // Entirely left of the view: nothing.
    EditCore scrolled;
    scrolled.setText(string(30, 'm'), false);
    scrolled.focusGained();
    scrolled.setPositions(evenPositions(30, 10));
    scrolled.scrollIntoView(100, 3);
    // The view is deliberately not scrolled after this; it still shows the end of the text, where
    // the caret was.
    scrolled.setSelection(0, 2);
    EXPECT_FALSE(scrolled.highlight(3, 97, &h));
    // An empty selection: nothing.
    scrolled.setSelection(4, 4);
    EXPECT_FALSE(scrolled.highlight(3, 97, &h));
}

TEST(EditCore, PasswordCharacterHidesEveryCharacter)
{
    EditCore core;
    // The explicit length keeps the zero byte as a character, so it must be hidden by a star as
    // well: five characters, five stars.
    core.setText(string("se\0cr", 5), false);
    string shown = core.shownText('*');
    EXPECT_EQ(std::string(shown.data(), shown.length()), "*****");
    // Zero stands for no password character, and the text keeps its full length.
    string plain = core.shownText(0);
    EXPECT_EQ(plain.length(), 5u);
}

TEST(EditCore, RandomEditingKeepsEveryPositionInsideTheText)
{
    // Any sequence of operations, with measurements that may lag behind or
    // fall short of the text, leaves anchor, end, caret and the view inside
    // the text and the positions.
    for (uint32_t start : {2024u, 7u, 99991u, 123456u, 31337u}) {
        // Names the start value in a failure message; together with the step number it is enough
        // to find the failing operation again.
        SCOPED_TRACE(start);
        uint32_t seed = start;
        // Returns a number from 0 to n - 1; n must not be 0. The low bits of such a generator
        // repeat after short periods, so they are shifted out before the remainder is taken.
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        EditCore core;
        // All steps work on the same model, so odd states build up, such as text that has changed
        // since it was last measured.
        for (int step = 0; step < 20000; ++step) {
            switch (next(12)) {
            // Yields 32 to 231, so DEL and bytes above 127 occur among the typed characters too.
            case 0: core.typeChar(static_cast<unsigned char>(32 + next(200))); break;
            case 1: core.typeChar(8); break;
            case 2: core.typeChar(127); break;
            case 3: core.move(static_cast<EditCore::Move>(next(4)), next(2) == 1); break;
            // Positions up to 59 often lie beyond the text, and the first may be the larger, so
            // limiting and backward selections are both exercised.
            case 4: core.setSelection(next(60), next(60)); break;
            case 5: {
                std::string clip(next(12), 'p');
                // The test for an empty clip comes first, as next(0) below would divide by zero.
                if (!clip.empty() && next(3) == 0)
                    clip[next(static_cast<uint32_t>(clip.size()))] = '\n';
                core.paste(clip.data(), static_cast<uint32_t>(clip.size()));
                break;
            }
            case 6: core.deleteSelection(); break;
            // The focus flag is drawn at random and need not agree with whether the model has a
            // caret.
            case 7: core.setText(string(next(40), 't'), next(2) == 1); break;
            case 8:
                if (next(2))
                    core.focusGained();
                else
                    core.focusLost();
                break;
            case 9:
                core.pressAt(next(60));
                core.dragTo(next(60));
                break;
            case 10: {
                // Measured in full, or only a part (a failed measurement).
                uint32_t n = core.getText().length();
                // About one time in three only 0 to n characters are measured; otherwise all of
                // them, each 1 to 9 pixels wide.
                core.setPositions(evenPositions(next(3) == 0 ? next(n + 1) : n, 1 + static_cast<int>(next(9))));
                break;
            }
            default:
                // Widths start at 0, so fields narrower than their own insets are included.
                core.scrollIntoView(static_cast<int>(next(120)), 3);
                core.limitScrolling(static_cast<int>(next(120)));
                break;
            }
            // Read again after the step, which may have changed the length. The first broken rule
            // ends the test, because later steps would only start from a state that is already
            // wrong.
            uint32_t n = core.getText().length();
            ASSERT_LE(core.getAnchor(), n) << "step " << step;
            ASSERT_LE(core.getEnd(), n) << "step " << step;
            // Without a caret, getCaret() holds no position, so the limit applies only when there
            // is one.
            ASSERT_TRUE(!core.hasCaret() || core.getCaret() <= n) << "step " << step;
            ASSERT_LE(core.getFirstVisible(), n) << "step " << step;
            // The subtraction cannot wrap below zero, because the line above has just established
            // that the view starts within the text.
            ASSERT_LE(core.visibleCount(50), n - core.getFirstVisible()) << "step " << step;
            EditCore::Highlight h;
            if (core.highlight(3, 60, &h)) {
                // The order must hold for backward selections too, where the anchor is greater
                // than the end.
                ASSERT_LE(h.lo, h.hi);
                ASSERT_LE(h.hi, n);
            }
        }
    }
}
