#pragma once
// A cursor over a counted text that matches the pieces of the runtime's
// scanf formats the time readers use, with its rules: %u skips blanks, takes
// a sign and wraps in 32 bits; a blank in the format skips any blanks; %s
// takes a run of non-blanks. Nothing is read past the text's length.
#include <stdint.h>

#include "foundation/string.h"

class ScanText {
public:
    ScanText(const char* text, uint32_t length) : text(text), length(length), at(0) {}

    // %u; false when no digit follows (the position is then unspecified).
    bool unsignedNumber(uint32_t* value);
    // A literal character.
    bool literal(char c);
    // A blank in the format.
    void blanks();
    // %s (at most max characters, 0 for no limit): the run as a view.
    bool word(textref* out, uint32_t max = 0);
    bool atEnd() const { return at == length; }
    uint32_t position() const { return at; }

private:
    const char* text;
    uint32_t length;
    uint32_t at;
};
