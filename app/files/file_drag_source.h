#pragma once
// Rows of the file list dragged out to another application. When the drag
// starts, the selected rows are collected into a temporary folder (empty
// files and folders at once) and the data carries their file-drop list;
// when the data leaves for another program, the download fills the files
// while a nested message pump runs; when the data is gone, what the job
// made is deleted. A drag that stays in the table moves rows instead
// (file_drop_target) and downloads nothing.
#include <windows.h>

#include "app/files/download_job.h"
#include "app/files/map_file_rows.h"
#include "app/files/window_transfer_host.h"
#include "kwt/clipboard/copy_hooks.h"

class ITable;

class FileDragSource : public ICopyHooks {
public:
    FileDragSource(ITable* table, MapFileRows* rows);
    ~FileDragSource() override;

    // Collects the selection and puts its file-drop list into the data;
    // false ("already in progress" in the log) while an earlier one is
    // prepared.
    bool copy(IBase* source, IDataObject* data) override;
    // Downloads the files unless the data stays in this table; true when a
    // file arrived (or there were only folders to make).
    bool commit(IDataObject* data) override;
    void dataReleased() override;

    // The prepared download, null when none.
    DownloadJob* preparedJob() const { return job.get(); }

private:
    void end();

    ITable* table; // the table owns its hooks
    Reference<MapFileRows> rows;
    Reference<WindowTransferHost> host;
    Reference<DownloadJob> job;
};
