#pragma once
// Convertors of plain numbers: unsigned in a base, signed, with k/M/G
// suffixes, 64-bit, fixed-point and the read-only thousands-grouped forms.
#include "views/convertor.h"

// u32 value; clear stores the no-value number, setDefault the default.
IConvertor* numberConvertor(unsigned int base, unsigned int minimum, unsigned int maximum, unsigned int noValue,
                            unsigned int defaultValue);
// i32 value; a default of 2147483647 means the minimum.
IConvertor* integerConvertor(int minimum, int maximum, int noValue, int defaultValue);
// u32 value written with k and M.
IConvertor* unitConvertor(unsigned int minimum, unsigned int maximum);
// u64 value written with k, M and G.
IConvertor* bigUnitConvertor(long long minimum, long long maximum);
// u64 value; the default is also the no-value number.
IConvertor* bigNumberConvertor(long long minimum, long long maximum, long long defaultValue);
// i32 value in units of 1/scale.
IConvertor* fixedPointConvertor(unsigned int scale, unsigned int minimum, unsigned int maximum, bool trim);
// Read-only u32 and i64 values in thousands groups ("1 234 567").
IConvertor* decimalConvertor();
IConvertor* bigDecimalConvertor();

// The texts of the unit and big unit convertors, shared with the ranges.
string unitText(uint32_t value);
string bigUnitText(uint64_t value);
