/*
 * Downloads a list of files one after another. collect() must come first: it walks the chosen
 * rows, makes the local folders and queues an entry for each file. start() then opens the first
 * entry; onStarted() takes the transfer id and onChunk() writes and asks again until the end flag,
 * when nextEntry() moves on. A failed entry is dropped and the rest still run. The members
 * current, writer and transfer describe the one entry in progress, so they are reset between
 * entries.
 */
#include "app/files/download_job.h"

#include "app/download/local_name.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"

namespace {

const char* const DOWNLOAD_FAILED = "Could not download file";
// Device folders nested deeper than this are not walked; with the taken-id
// set this also ends a walk through a container cycle.
const uint32_t DEEPEST_FOLDER = 64;

} // namespace

DownloadJob::DownloadJob(IHandler* h, ILocalFiles* f, IFileRows* r, ITransferHost* t)
    : TransferJob(h, t, "Downloading", "Downloading Files"), files(f), rows(r), current(0), completed(0),
      emptyChunks(0), receivedOfFile(0)
{
    startListener = createListener<DownloadJob>(this, &DownloadJob::onStarted);
    chunkListener = createListener<DownloadJob>(this, &DownloadJob::onChunk);
}

DownloadJob::~DownloadJob()
{
    if (writer)
        writer->close();
}

bool DownloadJob::taken(uint32_t id) const
{
    for (uint32_t i = 0; i < takenIds.size(); ++i)
        if (takenIds[i] == id)
            return true;
    return false;
}

// An empty folder selects the temporary one, made on first need and reused by later calls. Only in
// that case does dropped receive local paths, and just those of the top-level items, since a
// folder's contents are collected with null.
void DownloadJob::collect(const vector<uint32_t>& ids, const string& folder, vector<string>* dropped)
{
    string into = folder;
    if (into.empty()) {
        if (tempFolder.empty()) {
            tempFolder = files->makeTemporaryFolder();
            if (tempFolder.empty()) {
                logStream << "could not make a temporary folder" << endl;
                return;
            }
        }
        into = tempFolder;
    }
    for (uint32_t i = 0; i < ids.size(); ++i)
        collectOne(ids[i], into, folder.empty() ? dropped : nullptr, 0);
}

void DownloadJob::collectOne(uint32_t id, const string& folder, vector<string>* dropped, uint32_t depth)
{
    FileRow row;
    if (taken(id) || !rows->row(id, row))
        return;
    // Marked before the checks below, so a refused row is not tried again and a folder that
    // contains itself stops at its second visit.
    takenIds.push_back(id);
    // The basename becomes a local path element: only a plain name may, so
    // nothing lands outside the chosen folder.
    if (!isPlainFileName(row.basename)) {
        logStream << "WARNING: file name not taken from the device: " << row.basename << endl;
        return;
    }
    string local = files->join(folder, row.basename);
    if (dropped)
        dropped->push_back(local);
    if (!row.isFolder()) {
        // With a temporary folder the files exist, empty, before any data arrives. One that cannot
        // be created is not queued.
        if (!tempFolder.empty()) {
            Reference<ILocalWriter> empty(files->create(local));
            if (!empty)
                return;
            empty->close();
            madeFiles.push_back(local);
        }
        Entry e;
        e.remote = row.name;
        e.local = local;
        e.size = row.size;
        entries.push_back(e);
        total += row.size;
        return;
    }
    if (depth >= DEEPEST_FOLDER || !files->makeFolder(local)) {
        logStream << "could not open local file <" << local << ">" << endl;
        return;
    }
    // A parent is recorded before its subfolders; removeLocal() relies on this order.
    madeFolders.push_back(local);
    vector<uint32_t> inside;
    rows->contents(id, inside);
    for (uint32_t i = 0; i < inside.size(); ++i)
        collectOne(inside[i], local, nullptr, depth + 1);
}

void DownloadJob::start()
{
    if (running || entries.empty() || !begin())
        return;
    current = 0;
    completed = 0;
    // If no local file can be created, startEntry() runs straight through to end() within this
    // call, so the job is held until it returns.
    Reference<DownloadJob> self(this);
    startEntry();
}

string DownloadJob::currentName() const { return current < entries.size() ? entries[current].remote : string(); }

void DownloadJob::startEntry()
{
    // Loops only past entries whose local file cannot be created; once a request is out, the
    // replies carry the job on.
    while (running && current < entries.size()) {
        const Entry& e = entries[current];
        transfer = NO_TRANSFER;
        receivedOfFile = 0;
        emptyChunks = 0;
        writer = files->create(e.local);
        if (!writer) {
            logStream << "could not open local file <" << e.local << ">" << endl;
            ++current;
            continue;
        }
        // A placeholder made in collectOne() is listed already; a second listing would have
        // removeLocal() remove the file twice.
        bool listed = false;
        for (uint32_t i = 0; i < madeFiles.size() && !listed; ++i)
            listed = madeFiles[i] == e.local;
        if (!listed)
            madeFiles.push_back(e.local);
        nv::message open;
        open.setString(FIELD_NAME, e.remote);
        request(CMD_DOWNLOAD, open, startListener);
        return;
    }
    end();
}

void DownloadJob::requestChunk()
{
    nv::message read;
    read.setU32(nv::FIELD_U32 | STD_ID, transfer);
    read.setU32(FIELD_WANTED, CHUNK_SIZE);
    request(CMD_READ, read, chunkListener);
}

void DownloadJob::onStarted(IEvent* event)
{
    Reference<DownloadJob> self(this);
    nv::message reply;
    if (!takeReply(event, reply))
        return;
    if (isError(reply, nullptr, nullptr)) {
        host->showError(DOWNLOAD_FAILED, reply);
        // No transfer was opened, so there is nothing to abandon.
        failEntry(false);
        return;
    }
    transfer = reply.getU32(nv::FIELD_U32 | STD_ID, NO_TRANSFER);
    requestChunk();
}

void DownloadJob::onChunk(IEvent* event)
{
    Reference<DownloadJob> self(this);
    nv::message reply;
    if (!takeReply(event, reply))
        return;
    string text;
    if (isError(reply, nullptr, &text)) {
        logStream << "write error: " << text << endl;
        failEntry(false);
        return;
    }
    const Entry& e = entries[current];
    const nv::byte_vector& data = reply.rawValue(FIELD_DATA);
    bool end = reply.getBool(FIELD_END, false);
    // Counts empty replies in a row: data sets it back to 0, and an empty reply with the end flag
    // is a normal finish, as for an empty file.
    emptyChunks = data.empty() && !end ? emptyChunks + 1 : 0;
    // Tested before the write, so the excess chunk does not reach the disk. Exactly
    // MOST_EMPTY_CHUNKS empty replies in a row still pass; the next one fails the entry.
    if (receivedOfFile + data.size() > e.size + MOST_EXTRA_BYTES || emptyChunks > MOST_EMPTY_CHUNKS) {
        logStream << "WARNING: " << e.remote << ": the device sent more than listed or no end" << endl;
        host->showError(DOWNLOAD_FAILED, nv::message());
        failEntry(true);
        return;
    }
    if (!data.empty() && !writer->write(data.data(), data.size())) {
        logStream << "WriteFile failed" << endl;
        // Unlike an error reply, a local failure leaves the transfer open on the device, so it is
        // abandoned.
        failEntry(true);
        return;
    }
    receivedOfFile += data.size();
    done += data.size();
    progressed();
    if (end) {
        ++completed;
        writer->close();
        writer = nullptr;
        nextEntry();
    } else {
        requestChunk();
    }
}

void DownloadJob::failEntry(bool abandonIt)
{
    dropCurrent(abandonIt);
    nextEntry();
}

void DownloadJob::dropCurrent(bool abandonIt)
{
    // Comes first, while transfer still holds the id.
    if (abandonIt)
        abandon();
    transfer = NO_TRANSFER;
    // A writer is held only while current is a valid index, which the lookup in entries below
    // depends on.
    if (!writer)
        return;
    // Closed before the removal, because the system may refuse to delete an open file.
    writer->close();
    writer = nullptr;
    // A partial file is worse than none; a temporary download keeps its
    // empty placeholder so the drop list stays true.
    const string& local = entries[current].local;
    files->remove(local);
    if (!tempFolder.empty()) {
        Reference<ILocalWriter> empty(files->create(local));
        if (empty)
            empty->close();
    }
}

void DownloadJob::nextEntry()
{
    transfer = NO_TRANSFER;
    ++current;
    startEntry();
}

void DownloadJob::cancel()
{
    if (!running)
        return;
    Reference<DownloadJob> self(this);
    dropCurrent(true);
    // Past the last entry, currentName() answers an empty string and startEntry() would find
    // nothing to open.
    current = entries.size();
    end();
}

void DownloadJob::connectionLost()
{
    if (!running)
        return;
    Reference<DownloadJob> self(this);
    // With the connection gone there is nobody to send an abandon to.
    dropCurrent(false);
    current = entries.size();
    end();
}

void DownloadJob::end()
{
    if (!running)
        return;
    if (writer) {
        writer->close();
        writer = nullptr;
    }
    finish();
}

void DownloadJob::removeLocal()
{
    // Completed files go as well. Files are removed first, then folders from the last made back to
    // the first: with "a" and "a\b" recorded, "a\b" goes before "a". The temporary folder that
    // holds them comes last.
    for (uint32_t i = madeFiles.size(); i-- > 0;)
        files->remove(madeFiles[i]);
    for (uint32_t i = madeFolders.size(); i-- > 0;)
        files->remove(madeFolders[i]);
    if (!tempFolder.empty())
        files->remove(tempFolder);
    madeFiles.clear();
    madeFolders.clear();
}
