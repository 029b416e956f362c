#pragma once
// The device's file list (the object map at 72) as the file window's jobs
// and drops read it: the fields by name through the objects' type ("type",
// "container", "File Name", "Size", "basename"), and the move of an object
// into another folder by a change of its "container".
#include <stdint.h>

#include "app/files/file_rows.h"
#include "foundation/base.h"
#include "views/slot_ref.h"

class IGenericMap;

class MapFileRows : public IFileRows, public virtual IBase {
public:
    explicit MapFileRows(IGenericMap* map);
    ~MapFileRows() override;

    bool row(uint32_t id, FileRow& out) override;
    void contents(uint32_t folder, vector<uint32_t>& ids) override;
    // Sets the object's container and submits the change through its
    // container; false when the object or its field is not there.
    bool moveInto(uint32_t id, uint32_t folder);

    IGenericMap* map() const { return files.get(); }

private:
    Reference<IGenericMap> files;
    ASlotRef type, container, name, size, basename;
};
