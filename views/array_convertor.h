#pragma once
// A whole multi-value field as one read-only text, element by element.
#include "views/convertor.h"

class IAccessor;

// The elements' texts joined by ", "; with skipEmpty, elements without a
// value are left out.
IConvertor* arrayConvertor(IAccessor* accessor, IConvertor* element, bool skipEmpty);
