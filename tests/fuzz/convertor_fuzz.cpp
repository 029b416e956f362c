// Texts for every convertor that reads: no fault, no read past the text, and
// a validated text's canonical form validates and formats the same again.
#include "tests/fuzz/convertor_harness.h"

#include <stdio.h>
#include <stdlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string answer = runConvertorInput(data, size);
    if (answer.compare(0, 9, "VIOLATION") == 0) {
        fprintf(stderr, "%s\n", answer.c_str());
        abort();
    }
    return 0;
}
