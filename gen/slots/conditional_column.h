#pragma once
// A slot's column under a condition that can hide the slot: rows whose record
// the condition hides the slot in show nothing, and so do rows whose value is
// unset when the column is given the slot's convertor for optional values.
#include "foundation/member.h"
#include "kwt/table/column_data.h"

class IConvertor;
class SlotCondition;

// The column takes its own copy of the member; the condition stays the
// type's and must outlive the column.
IColumnData* conditionalColumn(SlotCondition* condition, IColumnData* column, IConvertor* optional,
                               const member& field);
