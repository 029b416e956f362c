// Enumeration nodes from descriptor text: a node that cannot be used is
// refused, never the end of the program, however deep or odd it is.
#include "tests/fuzz/convertor_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runEnumNodeInput(data, size);
    return 0;
}
