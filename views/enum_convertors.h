#pragma once
// Convertors of values that an enumeration names.
#include "views/convertor.h"

class IEnum;

// u32 value shown by name; unknown texts parse to 0xFFFFFFFF. Ordered by
// name (natural order, unnamed first) unless numericOrder.
IConvertor* enumConvertor(IEnum* e, unsigned int defaultValue, bool numericOrder);
// string value that must be one of the names.
IConvertor* selectionConvertor(IEnum* e);
// u32 value shown by the inner convertor with the name behind it: "0 (off)".
// Also an IEnum over the same names.
IConvertor* namedNumberConvertor(IEnum* e, IConvertor* inner);
// u32 value: listed values by name, every other value by the inner convertor.
IConvertor* enumOrValueConvertor(IEnum* e, IConvertor* inner);
// NumberPair bit set (on-bits, off-bits), display only: the names of the set
// bits separated by blanks.
IConvertor* setConvertor(IEnum* e);
