#pragma once
// How a status-bar field shows a value slot: the name before the value, the
// unit after it, and the field's weight in the bar. Forms show the fields
// of the object itself; table windows show those of a separately polled
// object, with more room for the name and the unit written close.
#include <stdint.h>

#include "foundation/string.h"

enum StatusFieldPlace { STATUS_FIELD_IN_FORM, STATUS_FIELD_IN_TABLE };

struct StatusFieldShape {
    string prefix;  // "Name: ", or empty
    string postfix; // the unit as written after the value, or empty
    uint32_t width; // the field's weight in the bar
};

// name and postfix may be null. fieldWidth is the slot's own field width.
StatusFieldShape statusFieldShape(StatusFieldPlace place, const char* name, const char* postfix, uint32_t fieldWidth,
                                  bool withoutTitle);
