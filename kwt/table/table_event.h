#pragma once
// What the table hands its activate and move listeners and its menu hooks:
// the row's object (null for none), the data column (column index less the
// four system columns, NONE when not over one), the target row id of a move
// (NONE otherwise), the flag (1 for an activation by double click) and
// whether the activation was on the row's comment line.
#include <stdint.h>

#include "foundation/event.h"
#include "kwt/model/iobject.h"

class ITable;

class TableEvent : public IEvent {
public:
    enum : uint32_t { NONE = 0xFFFFFFFFu };

    TableEvent(ITable* table, IObject* object, uint32_t column, uint32_t target, uint8_t flag, bool commentRow = false)
        : table(table), object(object), column(column), target(target), flag(flag), commentRow(commentRow)
    {
    }
    virtual IObject* getObject() { return object; }
    virtual uint32_t getColumn() { return column; }
    virtual uint32_t getReserved() { return 0; }
    virtual uint32_t getTarget() { return target; }
    virtual ITable* getTable() { return table; }
    virtual uint8_t getFlag() { return flag; }
    bool isCommentRow() const { return commentRow; }

private:
    // The table outlives the synchronous call the event is made for.
    ITable* table;
    IObject* object;
    uint32_t column;
    uint32_t target;
    uint8_t flag;
    bool commentRow;
};
