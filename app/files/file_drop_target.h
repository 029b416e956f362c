#pragma once
// Files dropped on the file list or on the main window, and rows of the
// file list dropped on it again. Outside files (a file-drop list) upload:
// over the table into the folder at the point (file_drop_rules), on the
// main window into the top folder after the "Files" window opened. Rows of
// the same table move into the folder at the point.
#include <windows.h>

#include "app/files/map_file_rows.h"
#include "kwt/clipboard/paste_hooks.h"

class ITable;

// What opens the "Files" window before a drop on the main window uploads.
typedef void (*FilesWindowOpener)();
// The main window's target opens it through this (the service by default;
// tests count). Answers the previous one.
FilesWindowOpener setFilesWindowOpener(FilesWindowOpener opener);

class FileDropTarget : public IPasteHooks {
public:
    // Over a table with its rows, or (both null) on the main window, where
    // the opener runs before the upload.
    FileDropTarget(ITable* table, MapFileRows* rows, FilesWindowOpener opener);
    ~FileDropTarget() override;

    // Copy for outside files, move for the table's own rows (over a table
    // only), with DROP_OVER_FOLDER or DROP_OVER_FILE for the row at the point.
    unsigned int canPaste(IBase* target, IDataObject* data, const Point& where) override;
    bool paste(IBase* target, IDataObject* data, const Point& where) override;
    void dragLeft(IBase*, IDataObject*) override {}

private:
    uint32_t rowAt(const Point& where);
    bool move(const Point& where);
    bool upload(IDataObject* data, const Point& where);

    ITable* table; // the table owns its hooks
    Reference<MapFileRows> rows;
    FilesWindowOpener opener;
};
