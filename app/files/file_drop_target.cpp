/*
 * Turns a drop into an upload or into moves of rows. canPaste answers the effect to show and paste
 * does the work; both first require a file-drop list and then ask isLocalCopy whether the data
 * came from here. Local rows need a table and go to move, while outside files are read into paths
 * and go to upload, with or without a table.
 */
#include "app/files/file_drop_target.h"

#include "app/files/file_actions.h"
#include "app/files/file_drop_list.h"
#include "app/files/file_drop_rules.h"
#include "app/files/file_window.h"
#include "app/session/service_hooks.h"
#include "foundation/stream.h"
#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drop_target.h"
#include "kwt/table/itable.h"

namespace {

// A dropped list longer than this is refused: no one drops more names.
const SIZE_T LONGEST_DROP_LIST = 16u << 20;

// The paths of a dropped file-drop list, read within the block's size.
bool droppedPaths(IDataObject* data, vector<string>& paths)
{
    STGMEDIUM medium;
    ZeroMemory(&medium, sizeof medium);
    if (!getData(data, FILE_DROP_FORMAT, &medium))
        return false;
    bool read = false;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        // GlobalSize may report more than was asked for at allocation; the reader stops at the
        // closing NUL, so surplus bytes do not become names.
        SIZE_T size = GlobalSize(medium.hGlobal);
        const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(medium.hGlobal));
        // The limit is tested before the size is narrowed to 32 bits, so the cast loses nothing.
        if (bytes && size <= LONGEST_DROP_LIST) {
            uint32_t skipped = 0;
            FileDropReadResult result = readFileDropList(bytes, static_cast<uint32_t>(size), paths, skipped);
            if (result != FILE_DROP_OK)
                logStream << "dropped file list refused: " << describe(result) << endl;
            if (skipped)
                logStream << "dropped file names skipped: " << skipped << endl;
            read = result == FILE_DROP_OK;
        }
        // The unlock has to come before ReleaseStgMedium, which may free the block.
        if (bytes)
            GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    // A well-formed list whose names were all skipped answers false too, so no upload starts with
    // nothing.
    return read && !paths.empty();
}

void openFilesService() { openService(nullptr, "Files"); }

FilesWindowOpener filesOpener = openFilesService;

// The main window's target asks for the opener at the drop.
void openFilesWindow()
{
    if (filesOpener)
        filesOpener();
}

} // namespace

FilesWindowOpener setFilesWindowOpener(FilesWindowOpener opener)
{
    // The previous opener is handed back so that a caller can restore it. After a null one, a drop
    // on the main window still uploads but opens nothing.
    FilesWindowOpener previous = filesOpener;
    filesOpener = opener;
    return previous;
}

FileDropTarget::FileDropTarget(ITable* t, MapFileRows* r, FilesWindowOpener o) : table(t), rows(r), opener(o) {}

FileDropTarget::~FileDropTarget() {}

uint32_t FileDropTarget::rowAt(const Point& where) { return table ? table->idAt(where, false) : NO_ROW; }

unsigned int FileDropTarget::canPaste(IBase*, IDataObject* data, const Point& where)
{
    if (!data || !hasData(data, FILE_DROP_FORMAT))
        return DROPEFFECT_NONE;
    unsigned int effect = DROPEFFECT_COPY;
    if (isLocalCopy(data)) {
        if (!table)
            return DROPEFFECT_NONE;
        effect = DROPEFFECT_MOVE;
    }
    // The row flag is added to the effect's low bits: a copy over a folder gives 1 + 64 = 65, a
    // move over a file 2 + 128 = 130.
    if (table && rows)
        effect |= rowKindFlag(rows, rowAt(where));
    return effect;
}

bool FileDropTarget::paste(IBase*, IDataObject* data, const Point& where)
{
    if (!data || !hasData(data, FILE_DROP_FORMAT))
        return false;
    if (isLocalCopy(data))
        return table && rows && move(where);
    return upload(data, where);
}

bool FileDropTarget::move(const Point& where)
{
    const uint32_t folder = moveTargetAt(rows, rowAt(where));
    vector<uint32_t> ids;
    table->getSelection(ids);
    bool moved = false;
    // moveInto stands left of the ||, so it runs for each permitted row even after one has moved;
    // the result is true when at least one move succeeded.
    for (uint32_t i = 0; i < ids.size(); ++i)
        if (mayMoveInto(rows, ids[i], folder))
            moved = rows->moveInto(ids[i], folder) || moved;
    return moved;
}

bool FileDropTarget::upload(IDataObject* data, const Point& where)
{
    vector<string> paths;
    // The list is read before the opener runs, so a refused drop opens no window.
    if (!droppedPaths(data, paths))
        return false;
    const string prefix = table && rows ? uploadPrefixAt(rows, rowAt(where)) : string();
    if (!table && opener)
        opener();
    return uploadPaths(prefix, paths);
}

void registerFileDropTarget(IWindow* window)
{
    // Both null pointers mark the main window: without a table the prefix stays empty and the
    // opener runs.
    Reference<IPasteHooks> hooks(new FileDropTarget(nullptr, nullptr, openFilesWindow));
    if (!window || !registerDropTarget(window, hooks))
        logStream << "file drop target not registered" << endl;
}

void unregisterFileDropTarget(IWindow* window)
{
    if (window)
        unregisterDropTarget(window);
}
