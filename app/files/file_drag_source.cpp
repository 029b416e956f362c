#include "app/files/file_drag_source.h"

#include "api/connection/ilooper.h"
#include "app/files/file_drop_list.h"
#include "foundation/stream.h"
#include "kwt/app/application.h"
#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/table/itable.h"

FileDragSource::FileDragSource(ITable* t, MapFileRows* r) : table(t), rows(r) {}

FileDragSource::~FileDragSource() { end(); }

bool FileDragSource::copy(IBase*, IDataObject* data)
{
    if (job) {
        logStream << "already in progress" << endl;
        return false;
    }
    vector<uint32_t> ids;
    if (!table || !rows || !table->getSelection(ids))
        return false;
    Reference<ILocalFiles> files(createLocalFiles());
    host = new WindowTransferHost();
    job = new DownloadJob(getGlobalHandler(), files, rows, host);
    vector<string> dropped;
    job->collect(ids, string(), &dropped);
    if (dropped.empty()) {
        end();
        return false;
    }
    string block = makeFileDropList(dropped);
    if (!setData(data, FILE_DROP_FORMAT, const_cast<char*>(block.data()), block.length())) {
        end();
        return false;
    }
    return true;
}

bool FileDragSource::commit(IDataObject* data)
{
    if (!job)
        return false;
    // Rows dropped on their own table move; nothing is fetched.
    if (isLocalCopy(data))
        return true;
    if (job->entryCount() == 0)
        return true;
    Reference<FileDragSource> self(this);
    Reference<DownloadJob> running(job);
    if (!host->run(running))
        return false;
    // The other program waits for the files; replies, timers and the
    // progress box go on in this pump. The job ends after its last entry,
    // a cancel or a request's time-out, so the pump returns.
    while (running->isRunning())
        pumpMessage();
    return running->filesCompleted() > 0;
}

void FileDragSource::dataReleased() { end(); }

void FileDragSource::end()
{
    Reference<DownloadJob> ending(job);
    job = nullptr;
    if (ending) {
        if (ending->isRunning())
            ending->cancel();
        ending->removeLocal();
    }
    host = nullptr;
}
