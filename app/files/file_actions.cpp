/*
 * Each entry point builds a host, local-file access and a job over the global handler, collects
 * into the job, and calls host->run only when something was collected. The answer of run is passed
 * on, so false covers a dismissed dialog, an empty collection and a refused start alike.
 */
#include "app/files/file_actions.h"

#include "api/connection/ilooper.h"
#include "app/files/download_job.h"
#include "app/files/transfer_dialogs.h"
#include "app/files/upload_job.h"
#include "app/files/window_transfer_host.h"

bool uploadPaths(const string& prefix, const vector<string>& paths)
{
    Reference<WindowTransferHost> host(new WindowTransferHost());
    Reference<ILocalFiles> files(createLocalFiles());
    Reference<UploadJob> job(new UploadJob(getGlobalHandler(), files, host));
    if (!job->collect(prefix, paths))
        return false;
    return host->run(job);
}

bool uploadChosenFiles(HWND owner)
{
    vector<string> paths;
    return chooseUploadFiles(owner, paths) && uploadPaths(string(), paths);
}

bool downloadToChosenFolder(HWND owner, IFileRows* rows, const vector<uint32_t>& ids)
{
    string folder;
    // The empty test comes first, so that no folder dialog opens for an empty selection.
    if (ids.empty() || !chooseDownloadFolder(owner, folder))
        return false;
    Reference<WindowTransferHost> host(new WindowTransferHost());
    Reference<ILocalFiles> files(createLocalFiles());
    Reference<DownloadJob> job(new DownloadJob(getGlobalHandler(), files, rows, host));
    job->collect(ids, folder, nullptr);
    if (job->entryCount() == 0)
        return false;
    return host->run(job);
}
