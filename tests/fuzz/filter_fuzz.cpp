// Operands for every column filter kind: makePredicate and the predicate's
// test on fixed records never fault or read past the operand.
#include "tests/fuzz/convertor_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runFilterInput(data, size);
    return 0;
}
