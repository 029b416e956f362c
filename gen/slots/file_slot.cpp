/*
 * Hands the table pane to openFileList, which for now only logs a line.
 */
#include "gen/slots/file_slot.h"

#include "foundation/stream.h"

void SFile::addColumn(Skin*, ITablePane* pane)
{
    if (pane)
        openFileList(pane);
}

void openFileList(ITablePane*) { logStream << "file list: not built yet, the table stays as it is" << endl; }
