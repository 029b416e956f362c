#pragma once
// Numeric ranges and lists of numbers or ranges.
#include "views/convertor.h"

class IEnum;

// NumberPair (start, end) written "start-end", or one number when equal.
IConvertor* numberRangeConvertor(unsigned int base, unsigned int minimum, unsigned int maximum, bool unitSuffixes);
// Two i32 (start, end) written "start..end".
IConvertor* integerRangeConvertor(int minimum, int maximum);
// vector<unsigned int> written "1,2,3".
IConvertor* numberListConvertor(unsigned int base, unsigned int minimum, unsigned int maximum);
// Two vector<unsigned int> in a row (starts, ends) written "none,1-5,7";
// the enumeration (may be null) names single values.
IConvertor* numberRangeListConvertor(unsigned int base, unsigned int minimum, unsigned int maximum,
                                     unsigned int defaultStart, unsigned int defaultEnd, IEnum* names);
