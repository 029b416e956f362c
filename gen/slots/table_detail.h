#pragma once
// The detail area of an embedded table, without its window: a detail
// object that shows the selected row. Selecting a row copies the row's
// object into the detail object through a message (the row's packer packs,
// the detail type's unpacks) and watches that row, so that a change of the
// row (one the device reports) copies it again; a change of any other row
// touches nothing. No row selected unpacks an empty message.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/type_ids.h"

class CType;
class GenericObject;
class IGenericMap;
class IObject;
class IObjectOwner;

class TableDetail : public IBase {
public:
    enum { TYPE_ID = TYPE_ID_TABLE_DETAIL };

    // The detail type must outlive the core; its records get an owner of
    // their own, which tells the detail views of every reload.
    TableDetail(IGenericMap* rows, CType* detailType);
    ~TableDetail() override;

    GenericObject* detail() const;
    IObjectOwner* detailOwner() const;
    // The table's selection is now the row of that id, or none.
    void select(bool any, uint32_t id);
    // Copies the selected row again without changing what is watched;
    // answers the row's object (null: no row, or the map lacks the id).
    IObject* load();
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }
    IObject* watched() const { return watchedRow.get(); }
    // Stops watching the row: nothing reaches the detail from now on.
    void end();

private:
    void onRowChanged(IEvent* event);

    Reference<IGenericMap> rows;
    CType* type;
    Reference<IObjectOwner> owner;
    Reference<GenericObject> detailObject;
    Reference<EventListener> changes;
    Reference<IObject> watchedRow;
    bool anySelected;
    uint32_t selectedId;
};
