/*
 * Uploads local files and folder trees one file at a time. collect walks the paths, sends a folder
 * command for each folder and queues each file as an entry with an open reader. start then opens
 * the current entry on the device; onStarted sends the first chunk, and each onChunk reply
 * triggers the next chunk or the next entry. `current`, `transfer` and `sentOfFile` say where the
 * job stands. A failed file is reported and skipped, and end closes the readers and finishes the
 * job.
 */
#include "app/files/upload_job.h"

#include "foundation/message_fields.h"
#include "foundation/stream.h"
#include "views/number_format.h"

namespace {

const char* const UPLOAD_FAILED = "Could not upload file";
// Local folders deeper than this are not walked (a guard beside the link rule).
const uint32_t DEEPEST_FOLDER = 64;

// A reply-shaped error for what went wrong on this side.
nv::message localError(const string& text)
{
    nv::message m;
    m.setU32(SYS_STATUS | nv::FIELD_U32, STATUS_ERROR);
    m.setString(SYS_ERRSTR | nv::FIELD_STRING, text);
    return m;
}

} // namespace

UploadJob::UploadJob(IHandler* h, ILocalFiles* f, ITransferHost* t)
    : TransferJob(h, t, "Uploading", "Uploading Files"), files(f), current(0), sentOfFile(0)
{
    startListener = createListener<UploadJob>(this, &UploadJob::onStarted);
    chunkListener = createListener<UploadJob>(this, &UploadJob::onChunk);
}

UploadJob::~UploadJob()
{
    // Covers a job that was filled but never started; closing twice does nothing.
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].reader)
            entries[i].reader->close();
}

bool UploadJob::collect(const string& prefix, const vector<string>& paths)
{
    for (uint32_t i = 0; i < paths.size(); ++i)
        collectOne(prefix, paths[i], 0);
    // Counts all entries so far, also those of earlier calls. Files that were refused do not make
    // it false.
    return entries.size() > 0;
}

// Walks depth first. With prefix "x/", a folder "docs" holding "a.txt" sends the folder command
// for "x/docs" and queues "x/docs/a.txt".
void UploadJob::collectOne(const string& prefix, const string& local, uint32_t depth)
{
    string name = files->fileName(local);
    ILocalFiles::Kind kind = files->kind(local);
    if (kind == ILocalFiles::LINK) {
        // A link or junction may lead back up the tree or out of it.
        logStream << "not uploading link " << local << endl;
        return;
    }
    if (kind == ILocalFiles::FILE) {
        uint64_t size = 0;
        // The reader stays open from here until its entry is done, so the size and the data come
        // from the same open file.
        Reference<ILocalReader> reader(files->openForReading(local, size));
        if (!reader) {
            host->showError(UPLOAD_FAILED, localError(string("could not open ") + local));
            return;
        }
        // startEntry casts the size to 32 bits, so a larger file must not become an entry.
        if (size > LARGEST_FILE) {
            reader->close();
            host->showError(UPLOAD_FAILED, localError(name + " is 4 GiB or larger"));
            return;
        }
        Entry e;
        e.remote = prefix + name;
        e.local = local;
        e.size = size;
        e.reader = reader;
        entries.push_back(e);
        total += size;
        return;
    }
    vector<string> names;
    // The order matters: list runs only for a folder within the depth limit. The paths given to
    // collect have depth 0, so depths 0 to 63 are walked.
    if (kind != ILocalFiles::FOLDER || depth >= DEEPEST_FOLDER || !files->list(local, names)) {
        logStream << "could not open local file <" << local << ">" << endl;
        return;
    }
    nv::message folder;
    folder.setString(FIELD_NAME, prefix + name);
    // Sent during the walk, before start and before anything inside the folder, so parents are
    // announced ahead of their contents.
    handler->sendCommand(CMD_FOLDER, path(), folder);
    string inner = prefix + name + "/";
    for (uint32_t i = 0; i < names.size(); ++i)
        collectOne(inner, files->join(local, names[i]), depth + 1);
}

void UploadJob::start()
{
    if (!begin())
        return;
    current = 0;
    // Ending the job calls the host, which may drop its reference; this one keeps the job alive
    // until the method returns. The reply handlers, cancel and connectionLost do the same.
    Reference<UploadJob> self(this);
    startEntry();
}

string UploadJob::currentName() const { return current < entries.size() ? entries[current].remote : string(); }

void UploadJob::startEntry()
{
    // Reached after the last entry, and at once when nothing was collected.
    if (current >= entries.size()) {
        end();
        return;
    }
    // The device gives each file its own id, so none is valid until the reply arrives.
    transfer = NO_TRANSFER;
    sentOfFile = 0;
    nv::message open;
    open.setString(FIELD_NAME, entries[current].remote);
    open.setU32(FIELD_SIZE, static_cast<uint32_t>(entries[current].size));
    request(CMD_UPLOAD, open, startListener);
}

void UploadJob::onStarted(IEvent* event)
{
    Reference<UploadJob> self(this);
    nv::message reply;
    if (!takeReply(event, reply))
        return;
    if (isError(reply, nullptr, nullptr)) {
        failEntry(reply);
        return;
    }
    transfer = reply.getU32(nv::FIELD_U32 | STD_ID, NO_TRANSFER);
    sendChunk();
}

void UploadJob::sendChunk()
{
    Entry& e = entries[current];
    uint64_t left = e.size - sentOfFile;
    // A file of 70000 bytes goes out as 32168, 32168 and 5664.
    uint32_t wanted = left < CHUNK_SIZE ? static_cast<uint32_t>(left) : CHUNK_SIZE;
    nv::byte_vector data;
    // An empty file skips the read and still sends one chunk, empty and marked as the last.
    if (wanted > 0) {
        data.extend(wanted);
        // Reads stop at the listed size; a failed read or a file that shrank
        // would otherwise send empty chunks for ever.
        int32_t got = e.reader->read(data.data(), wanted);
        if (got <= 0) {
            // Must come before failEntry, which moves on and forgets the transfer id.
            abandon();
            failEntry(localError(string("could not read ") + e.local));
            return;
        }
        // A short read sends only what arrived; the next chunk continues from there.
        data.erase(data.begin() + got, data.end());
    }
    sentOfFile += data.size();
    // Counted when sent; the box shows it once the reply calls progressed.
    done += data.size();
    nv::message chunk;
    chunk.setU32(nv::FIELD_U32 | STD_ID, transfer);
    chunk.setRaw(FIELD_DATA, data);
    chunk.setBool(FIELD_LAST, sentOfFile == e.size);
    request(CMD_CHUNK, chunk, chunkListener);
}

void UploadJob::onChunk(IEvent* event)
{
    Reference<UploadJob> self(this);
    nv::message reply;
    if (!takeReply(event, reply))
        return;
    if (isError(reply, nullptr, nullptr)) {
        failEntry(reply);
        return;
    }
    progressed();
    // The next chunk waits for this reply, so one request at most is in flight.
    if (sentOfFile < entries[current].size)
        sendChunk();
    else
        nextEntry();
}

void UploadJob::failEntry(const nv::message& reply)
{
    host->showError(UPLOAD_FAILED, reply);
    nextEntry();
}

void UploadJob::nextEntry()
{
    // The entry stays in the list with its reader closed; only `current` moves on.
    entries[current].reader->close();
    transfer = NO_TRANSFER;
    ++current;
    startEntry();
}

void UploadJob::cancel()
{
    if (!running)
        return;
    Reference<UploadJob> self(this);
    // The device is told while the id is still known; end then drops the request in flight.
    abandon();
    end();
}

void UploadJob::connectionLost()
{
    if (!running)
        return;
    Reference<UploadJob> self(this);
    // Forgets the id without an abandon command, as there is no connection to send it over.
    transfer = NO_TRANSFER;
    end();
}

void UploadJob::end()
{
    if (!running)
        return;
    // Also reaches entries that were never started; those already done ignore the second close.
    for (uint32_t i = 0; i < entries.size(); ++i)
        entries[i].reader->close();
    // Last, because it tells the host that the transfer is over.
    finish();
}
