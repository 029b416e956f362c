#pragma once
// The column data that descriptor slots hand to tables: text columns over a
// record field and a convertor, columns that combine or condition inner
// columns, and the two bar columns. Each factory answers a new object with
// a count of 0; the table's column record takes the reference.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/member.h"
#include "foundation/string.h"
#include "kwt/table/column_data.h"

class IConvertor;

// The field formatted by the convertor.
IColumnData* colText(const member& field, IConvertor* convertor, bool leftAligned);
// The same where the convertor may say the value is absent.
IColumnData* optColText(const member& field, IConvertor* convertor, bool leftAligned);
// Masked, unordered and ungrouped while Hide Passwords is on.
IColumnData* colPassword(const member& field, IConvertor* convertor);
// The two texts joined by the separator when both are there.
IColumnData* colPair(IColumnData* first, IColumnData* second, const string& separator);
// The inner text with the postfix appended when it is not empty.
IColumnData* colPostfix(IColumnData* inner, const string& postfix);
// The inner column where the one-byte state is not 0; state 2 draws grey.
IColumnData* optCol(const member& state, IColumnData* inner);
// The inner column where the u32 field equals the value.
IColumnData* optColIf(const member& field, uint32_t value, IColumnData* inner);
// The inner column where the test passes for the row.
IColumnData* optCol(bool (*test)(IObject* row), IColumnData* inner);
// A signed 32-bit field as a number and a bar of base + value against the
// full scale; kind 1 is an integer, any other kind a fixed point of that scale.
IColumnData* colRatio(const member& field, uint32_t kind, int32_t base, uint32_t fullScale);
// The latest samples of a u32 array field as thin bars, coloured by the
// first threshold the sample lies below (else the last colour); count
// thresholds and count colours (none: one light blue).
IColumnData* colBar(const member& field, int32_t base, int32_t fullScale, const int32_t* thresholds,
                    const Color* colours, uint32_t count);
