#include "app/login/board_family.h"
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

namespace {

// The program's own table of families, tried in this order: exact board
// texts (one of them split further by the board name), board-text prefixes,
// a board-name prefix (both without regard to case), ranges of the number
// at the start of the board text, and the architecture for any other number.
// A default family stands for one exact board text and one number range.
const char* const DEFAULT_FAMILY = "qgeneric";

struct ExactBoard {
    const char* board;
    const char* family;
    const char* namePrefix; // with it, the family of boards whose name starts so
    const char* prefixedFamily;
};

const ExactBoard EXACT_BOARDS[] = {
    {"QX-Core", "qcore", nullptr, nullptr},
    {"QX-Dual", "qdual", "QX-Dual-L", "qdual-lite"},
    {"QX-Unknown", DEFAULT_FAMILY, nullptr, nullptr},
};

struct Prefix {
    const char* prefix;
    const char* family;
};

const Prefix BOARD_PREFIXES[] = {
    {"qnode", "qnode"},
    {"qedge", "qedge"},
};

const Prefix NAME_PREFIX = {"vq-", "qvirtual"};

struct NumberRange {
    int from;
    int to;
    const char* family;
};

const NumberRange NUMBER_RANGES[] = {
    {100, 199, "q100"},
    {200, 499, "q200"},
    {500, 999, DEFAULT_FAMILY},
};

struct Daughter {
    const char* asWritten;
    const char* shown;
};

const Daughter DAUGHTER_FORM = {"qx-db4", "QX-DB4"};

bool startsWithNoCase(const string& text, const char* prefix)
{
    const size_t n = strlen(prefix);
    if (text.length() < n)
        return false;
    for (size_t k = 0; k < n; ++k) {
        if (tolower(static_cast<unsigned char>(text[k])) != tolower(static_cast<unsigned char>(prefix[k])))
            return false;
    }
    return true;
}

} // namespace

string deriveBoardFamily(const string& board, const string& name, const string& arch)
{
    for (const ExactBoard& e : EXACT_BOARDS) {
        if (board.compare(e.board) != 0)
            continue;
        if (e.namePrefix && startsWithNoCase(name, e.namePrefix))
            return string(e.prefixedFamily);
        return string(e.family);
    }
    for (const Prefix& p : BOARD_PREFIXES) {
        if (startsWithNoCase(board, p.prefix))
            return string(p.family);
    }
    if (startsWithNoCase(name, NAME_PREFIX.prefix))
        return string(NAME_PREFIX.family);
    const int number = atoi(board.c_str());
    for (const NumberRange& r : NUMBER_RANGES) {
        if (number >= r.from && number <= r.to)
            return string(r.family);
    }
    return arch;
}

string normalisedDaughter(const string& daughterText)
{
    if (daughterText.compare(DAUGHTER_FORM.asWritten) == 0)
        return string(DAUGHTER_FORM.shown);
    if (daughterText.compare("none") == 0)
        return string();
    return daughterText;
}
