/*
 * Turns a pattern into a position automaton and runs it over a text with bit sets. compile walks
 * the pattern once: alternation calls atom and quantifier, atom calls alternation again for a
 * group, and each atom takes the next state number. They fill three tables in the Regex: the
 * states that accept a byte, the states that follow a state, and the anchor states. compile then
 * adds one final state behind all possible last atoms. match only reads the finished Regex and
 * keeps its active set in locals.
 */
#include "foundation/regex.h"

#include <string.h>

namespace {

const char* const TOO_COMPLEX = "regular expression too compex";
const char* const EXPECTED_PAREN = "expected ')'";
const char* const EXPECTED_BRACKET = "expected ']'";
const char* const EXPECTED_CLASS_END = "expected ':]'";
const char* const NO_COLLATING = "collating elements are not supported";
const char* const NO_EQUIVALENCE = "equivalence classes are not supported";
const char* const UNKNOWN_CLASS = "unknown character class name";
const char* const INVALID_RANGE = "invalid range";
const char* const TRAILING_BACKSLASH = "trailing '\\'";
const char* const EXPECTED_END = "expected end";

struct ByteRange {
    unsigned char lo;
    unsigned char hi;
};

struct CharacterClass {
    const char* name;
    ByteRange ranges[4];
    // How many entries of ranges are in use. The others are zero-filled and would read as a range
    // holding byte 0x00, so loops must stop here.
    uint32_t rangeCount;
};

// The ranges are plain ASCII and ignore the locale: bytes from 0x80 up belong to no class.
const CharacterClass CLASSES[] = {
    {"alnum", {{0x30, 0x39}, {0x41, 0x5A}, {0x61, 0x7A}}, 3},
    {"alpha", {{0x41, 0x5A}, {0x61, 0x7A}}, 2},
    {"blank", {{0x09, 0x09}, {0x20, 0x20}}, 2},
    {"cntrl", {{0x00, 0x1F}, {0x7F, 0x7F}}, 2},
    {"digit", {{0x30, 0x39}}, 1},
    {"graph", {{0x21, 0x7E}}, 1},
    {"lower", {{0x61, 0x7A}}, 1},
    {"print", {{0x20, 0x7E}}, 1},
    {"punct", {{0x21, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}}, 4},
    {"space", {{0x09, 0x0D}, {0x20, 0x20}}, 2},
    {"upper", {{0x41, 0x5A}}, 1},
    {"xdigit", {{0x30, 0x39}, {0x41, 0x46}, {0x61, 0x66}}, 3},
};

inline uint64_t bit(uint32_t state) { return uint64_t(1) << state; }

// The set must not be empty, as the builtin is undefined for zero; callers loop only while bits
// remain.
inline uint32_t lowestState(uint64_t set) { return static_cast<uint32_t>(__builtin_ctzll(set)); }

inline uint64_t followAll(const Regex* regex, uint64_t states)
{
    uint64_t next = 0;
    while (states) {
        next |= regex->follow[lowestState(states)];
        states &= states - 1;
    }
    return next;
}

// Anchor states take no byte: passing one makes its follow set active, which
// may hold further anchors of the same kind.
uint64_t passAnchors(const Regex* regex, uint64_t active, uint64_t anchors)
{
    // With "^^a" the start set is {0}: passing 0 adds 1, passing 1 adds 2, the state of "a".
    // Leaving out the states already passed ends the loop even when a quantifier links an anchor
    // back to itself.
    uint64_t passed = 0;
    uint64_t pending = active & anchors;
    while (pending) {
        passed |= pending;
        uint64_t next = followAll(regex, pending);
        active |= next;
        pending = next & anchors & ~passed;
    }
    return active;
}

// The set of states that one piece of the pattern may begin with, may end
// with, and whether it may match nothing; concatenation, alternation and the
// quantifiers combine these, and the follow sets are filled from them. Every
// atom is one state, so no state is ever shared by two alternatives.
struct Piece {
    uint64_t first;
    uint64_t last;
    bool empty;
};

// Recursive descent over the pattern, which may come from a device: it reads
// only inside [begin, end), and its depth is bounded by the state limit
// because every open group reserves one state.
struct Compiler {
    Regex* re;
    const char* begin;
    const char* end;
    // The next unread byte; it may equal end, so it is compared with end before each read.
    const char* p;
    const char* error;
    const char* errorAt;

    bool fail(const char* text, const char* at)
    {
        error = text;
        errorAt = at;
        return false;
    }

    void accept(uint32_t s, unsigned lo, unsigned hi)
    {
        if (hi > 255)
            hi = 255;
        for (unsigned c = lo; c <= hi; ++c)
            re->chars[c] |= bit(s);
    }

    // Only adds to the follow sets, so links from a repeat and from concatenation build up. In
    // "(ab)+c" the "+" gives state 1 the follower 0, and the "c" later adds 2.
    void link(uint64_t from, uint64_t to)
    {
        while (from) {
            re->follow[lowestState(from)] |= to;
            from &= from - 1;
        }
    }

    bool advance(const char* at)
    {
        uint32_t s = re->count;
        // Keeps count at or below top, which is at most 63, so bit(count) stays a valid shift.
        // Without groups 63 atoms fit and state 63 remains for the final state.
        if (s + 1 > re->top)
            return fail(TOO_COMPLEX, at);
        re->count = s + 1;
        return true;
    }

    // Takes at most one quantifier. A second one, as in "a**", or one with no atom before it, is
    // then read by atom as a literal byte.
    void quantifier(Piece& piece)
    {
        if (p == end)
            return;
        switch (*p) {
        case '?': piece.empty = true; break;
        case '*':
            piece.empty = true;
            link(piece.last, piece.first);
            break;
        case '+': link(piece.last, piece.first); break;
        default: return;
        }
        ++p;
    }

    bool characterClass(uint32_t s, const char* open)
    {
        const char* name = p + 1; // after "[:"
        const char* q = name;
        while (q + 1 < end && !(q[0] == ':' && q[1] == ']'))
            ++q;
        if (q + 1 >= end)
            return fail(EXPECTED_CLASS_END, open);
        size_t length = static_cast<size_t>(q - name);
        for (const CharacterClass& cls : CLASSES) {
            if (strlen(cls.name) == length && memcmp(cls.name, name, length) == 0) {
                for (uint32_t i = 0; i < cls.rangeCount; ++i)
                    accept(s, cls.ranges[i].lo, cls.ranges[i].hi);
                // Past the ":]", so in "[[:digit:]]" the caller goes on at the last "]", which
                // closes the bracket.
                p = q + 2;
                return true;
            }
        }
        return fail(UNKNOWN_CLASS, name);
    }

    // After the "[".
    bool bracket(uint32_t s)
    {
        if (p == end)
            return fail(EXPECTED_BRACKET, p);
        bool negated = false;
        if (*p == '^') {
            negated = true;
            if (++p == end)
                return fail(EXPECTED_BRACKET, p);
        }
        // A "]" in first place is a member, not the end: "[]a]" accepts "]" and "a".
        if (*p == ']') {
            accept(s, ']', ']');
            ++p;
        }
        for (;;) {
            if (p == end)
                return fail(EXPECTED_BRACKET, p);
            const char* at = p;
            unsigned char c = static_cast<unsigned char>(*p++);
            if (c == ']') {
                // Flipping has to wait until all members are in. It touches only this state's bit,
                // so "[^a]" accepts each byte but "a", newline and zero included.
                if (negated)
                    for (unsigned i = 0; i < 256; ++i)
                        re->chars[i] ^= bit(s);
                return true;
            }
            if (c == '[' && p != end) {
                if (*p == '.')
                    return fail(NO_COLLATING, at);
                if (*p == '=')
                    return fail(NO_EQUIVALENCE, at);
                if (*p == ':') {
                    if (!characterClass(s, at))
                        return false;
                    continue;
                }
            }
            // A "-" right before the closing "]" is no range: "[a-]" accepts "a" and "-". A
            // backslash has no special meaning inside brackets.
            if (end - p >= 2 && p[0] == '-' && p[1] != ']') {
                unsigned char hi = static_cast<unsigned char>(p[1]);
                if (c > hi)
                    return fail(INVALID_RANGE, at);
                accept(s, c, hi);
                p += 2;
                continue;
            }
            accept(s, c, c);
        }
    }

    bool atom(Piece& piece)
    {
        uint32_t cur = re->count;
        const char* at = p;
        char c = *p++;
        if (c == '(') {
            // Lowering top reserves a state while the group is open, which also limits the
            // recursion. It is given back afterwards, so "(a)(b)" uses no more states than "ab".
            if (re->top == 0 || re->top - 1 < cur)
                return fail(TOO_COMPLEX, at);
            --re->top;
            if (!alternation(piece))
                return false;
            ++re->top;
            if (p == end || *p != ')')
                return fail(EXPECTED_PAREN, p);
            ++p;
            return true;
        }
        switch (c) {
        case '[':
            if (!bracket(cur))
                return false;
            break;
        case '.': accept(cur, 0, 255); break;
        // Anchors get a state but no accepted byte, so in match they can only be left through
        // passAnchors.
        case '^': re->bol |= bit(cur); break;
        case '$': re->eol |= bit(cur); break;
        case '\\':
            if (p == end)
                return fail(TRAILING_BACKSLASH, at);
            accept(cur, static_cast<unsigned char>(*p), static_cast<unsigned char>(*p));
            ++p;
            break;
        default: accept(cur, static_cast<unsigned char>(c), static_cast<unsigned char>(c)); break;
        }
        piece.first = piece.last = bit(cur);
        piece.empty = false;
        return advance(at);
    }

    bool alternation(Piece& whole)
    {
        // The whole starts as not empty because no alternative has been added yet, while a
        // sequence of no atoms does match nothing. So "a|" gets an empty second alternative and
        // may match nothing.
        whole = Piece{0, 0, false};
        Piece sequence = {0, 0, true};
        for (;;) {
            if (p == end || *p == ')')
                break;
            if (*p == '|') {
                ++p;
                whole.first |= sequence.first;
                whole.last |= sequence.last;
                whole.empty |= sequence.empty;
                sequence = Piece{0, 0, true};
                continue;
            }
            Piece piece;
            if (!atom(piece))
                return false;
            quantifier(piece);
            // Must run before sequence.last changes, and after quantifier has settled piece.empty.
            // In "ab?c" the "b?" is linked from state 0, and last becomes {0, 1} because it may be
            // skipped; "c" is then linked from both, so "ac" and "abc" match.
            link(sequence.last, piece.first);
            if (sequence.empty)
                sequence.first |= piece.first;
            sequence.last = piece.empty ? sequence.last | piece.last : piece.last;
            sequence.empty = sequence.empty && piece.empty;
        }
        whole.first |= sequence.first;
        whole.last |= sequence.last;
        whole.empty |= sequence.empty;
        return true;
    }
};

} // namespace

int compile(Regex* regex, const char* begin, const char* end, const char** error, uint32_t* errorPosition)
{
    if (!regex)
        return -1;
    memset(regex, 0, sizeof(*regex));
    regex->top = 63;
    regex->start = 1;
    if (!begin || begin >= end) {
        // Both zero marks the pattern that matches anything; match tests for this pair.
        regex->top = 0;
        regex->start = 0;
        return 0;
    }
    Compiler compiler = {regex, begin, end, begin, nullptr, nullptr};
    Piece whole;
    bool ok = compiler.alternation(whole);
    // The outermost alternation also stops at a ")", so one without an opening partner is caught
    // here: "a)" fails at offset 1.
    if (ok && compiler.p != end)
        ok = compiler.fail(EXPECTED_END, compiler.p);
    if (!ok) {
        if (error)
            *error = compiler.error;
        if (errorPosition)
            *errorPosition = static_cast<uint32_t>(compiler.errorAt - begin);
        return -1;
    }
    regex->final = bit(regex->count);
    // For "a" this gives state 0 as start, state 1 as final, and follow[0] holding state 1. A
    // pattern that may match nothing has the final state among its starts, so match succeeds at
    // once.
    regex->start = whole.first | (whole.empty ? regex->final : 0);
    compiler.link(whole.last, regex->final);
    return 0;
}

bool match(const Regex* regex, const char* begin, const char* end)
{
    if (!regex || (regex->top == 0 && regex->start == 0))
        return true;
    // "^" anchors are passed at the beginning of the text only, "$" at its end.
    uint64_t carried = passAnchors(regex, regex->start, regex->bol);
    // Added at every position so that a match may begin anywhere. "^" states are left out, which
    // ties their alternatives to the beginning of the text.
    const uint64_t restart = regex->start & ~regex->bol;
    for (const char* p = begin;; ++p) {
        uint64_t active = carried | restart;
        if (p == end) {
            // In an empty text both kinds of anchor stand at the same place.
            uint64_t anchors = regex->eol | (p == begin ? regex->bol : 0);
            // Both kinds are needed for a pattern such as "$^" on an empty text, where a "^"
            // becomes active only after the "$" is passed.
            return (passAnchors(regex, active, anchors) & regex->final) != 0;
        }
        // Happens only when no start may be retried: "^ab" gives up here after its first mismatch
        // instead of reading the rest.
        if (!active)
            return false;
        if (active & regex->final)
            return true;
        // Keeps the active states that accept this byte and moves to their followers; anchor
        // states accept none and drop out. For "a" on "ba", the "b" leaves nothing, then the "a"
        // carries the final state to the end test.
        carried = followAll(regex, active & regex->chars[static_cast<unsigned char>(*p)]);
    }
}
