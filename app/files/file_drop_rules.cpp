#include "app/files/file_drop_rules.h"

namespace {

// A walk up the containers takes at most this many steps: deeper trees do
// not occur, and a cycle of containers ends here at the latest.
const uint32_t LONGEST_WALK = 256;

} // namespace

string uploadPrefixAt(IFileRows* rows, uint32_t rowId)
{
    uint32_t id = rowId;
    for (uint32_t step = 0; step < LONGEST_WALK && id != FileRow::TOP && id != NO_ROW; ++step) {
        FileRow row;
        if (!rows->row(id, row))
            break;
        if (row.isFolder())
            return row.name + "/";
        if (row.container == id)
            break;
        id = row.container;
    }
    return string();
}

uint32_t moveTargetAt(IFileRows* rows, uint32_t rowId)
{
    FileRow row;
    if (rowId == NO_ROW || !rows->row(rowId, row))
        return FileRow::TOP;
    return row.isFolder() ? rowId : row.container;
}

bool mayMoveInto(IFileRows* rows, uint32_t id, uint32_t folder)
{
    FileRow row;
    if (!rows->row(id, row) || row.container == folder)
        return false;
    if (folder == FileRow::TOP)
        return true;
    FileRow target;
    if (!rows->row(folder, target) || !target.isFolder())
        return false;
    // The folder must not lie inside the object: walk up from the folder.
    uint32_t at = folder;
    for (uint32_t step = 0; step < LONGEST_WALK; ++step) {
        if (at == id)
            return false;
        if (at == FileRow::TOP)
            return true;
        FileRow up;
        if (!rows->row(at, up))
            return true;
        at = up.container;
    }
    // A cycle of containers: nothing moves into it.
    return false;
}

uint32_t rowKindFlag(IFileRows* rows, uint32_t rowId)
{
    FileRow row;
    if (rowId == NO_ROW || !rows->row(rowId, row))
        return 0;
    return row.isFolder() ? DROP_OVER_FOLDER : DROP_OVER_FILE;
}
