#pragma once
// A small byte-oriented regular-expression engine for descriptor predicates.
// A pattern becomes an automaton of at most 64 states held in bit sets (one
// 64-bit word per set); matching advances the set of active states byte by
// byte, so there is no backtracking, no capture and no allocation. The only
// question answered is whether a text contains a match.
#include <stdint.h>

struct Regex {
    uint32_t count;      // states used so far; while compiling, the state the next atom takes
    uint32_t top;        // highest state still free for a group's end state
    uint64_t start;      // start states
    uint64_t final;      // the final state once compiled
    uint64_t bol;        // states standing for "^"
    uint64_t eol;        // states standing for "$"
    uint64_t follow[64]; // states active after state s has taken its byte or anchor
    uint64_t chars[256]; // states accepting byte c
};

// Compiles [begin, end). Answers 0, or -1 with the error text and its offset in
// the pattern stored through the out-parameters (either may be null). A failed
// regex must not be used for matching. A null or empty pattern matches anything.
int compile(Regex* regex, const char* begin, const char* end, const char** error, uint32_t* errorPosition);

// Whether [begin, end) contains a match. A null regex matches every text.
bool match(const Regex* regex, const char* begin, const char* end);
