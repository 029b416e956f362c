// Patterns and texts from anywhere: compile and match must not fault, errors
// must point inside the pattern, and without anchors a match found in a text
// is still found with bytes added around it; without bracket expressions the
// answer agrees with a slow reference matcher.
#include "foundation/regex.h"
#include "tests/regex/regex_reference.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t patternLength = data[0] % size;
    const char* pattern = reinterpret_cast<const char*>(data + 1);
    if (patternLength > size - 1)
        patternLength = size - 1;
    const char* text = pattern + patternLength;
    size_t textLength = size - 1 - patternLength;

    Regex regex;
    const char* error = nullptr;
    uint32_t position = 0xFFFFFFFF;
    bool compiled = compile(&regex, pattern, pattern + patternLength, &error, &position) == 0;
    int expected = -1;
    if (textLength <= 64 && patternLength <= 48)
        expected = referenceMatch(std::string(pattern, patternLength), std::string(text, textLength));
    if (!compiled) {
        if (!error || position > patternLength || expected >= 0)
            abort();
        return 0;
    }
    bool found = match(&regex, text, text + textLength);
    if (expected >= 0 && found != (expected == 1))
        abort();
    if (found && !memchr(pattern, '^', patternLength) && !memchr(pattern, '$', patternLength) &&
        !memchr(pattern, '\\', patternLength)) {
        std::string wider = "\x01" + std::string(text, textLength) + "\xfe";
        if (!match(&regex, wider.data(), wider.data() + wider.size()))
            abort();
    }
    return 0;
}
