#include "app/files/upload_job.h"

#include "api/connection/message_event.h"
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

const uint32_t* UploadJob::path()
{
    static const uint32_t files[3] = {2, 2, IHandler::NO_HANDLER};
    return files;
}

UploadJob::UploadJob(IHandler* h, ILocalFiles* f, ITransferHost* t)
    : handler(h), files(f), host(t), waiting(nullptr), running(false), boxShown(false), current(0),
      transfer(NO_TRANSFER), total(0), sent(0), sentOfFile(0), replyMs(30000)
{
    startListener = createListener<UploadJob>(this, &UploadJob::onStarted);
    chunkListener = createListener<UploadJob>(this, &UploadJob::onChunk);
}

UploadJob::~UploadJob()
{
    dropPending();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].reader)
            entries[i].reader->close();
}

bool UploadJob::collect(const string& prefix, const vector<string>& paths)
{
    for (uint32_t i = 0; i < paths.size(); ++i)
        collectOne(prefix, paths[i], 0);
    return entries.size() > 0;
}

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
        Reference<ILocalReader> reader(files->openForReading(local, size));
        if (!reader) {
            host->showError(UPLOAD_FAILED, localError(string("could not open ") + local));
            return;
        }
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
    if (kind != ILocalFiles::FOLDER || depth >= DEEPEST_FOLDER || !files->list(local, names)) {
        logStream << "could not open local file <" << local << ">" << endl;
        return;
    }
    nv::message folder;
    folder.setString(FIELD_NAME, prefix + name);
    handler->sendCommand(CMD_FOLDER, path(), folder);
    string inner = prefix + name + "/";
    for (uint32_t i = 0; i < names.size(); ++i)
        collectOne(inner, files->join(local, names[i]), depth + 1);
}

void UploadJob::start()
{
    if (running)
        return;
    running = true;
    current = 0;
    sent = 0;
    rate.restart(host->nowMs());
    host->startProgressTimer(PROGRESS_BOX_DELAY_MS);
    Reference<UploadJob> self(this);
    startEntry();
}

string UploadJob::progressText() const
{
    string name = current < entries.size() ? entries[current].remote : string();
    return transferProgressText("Uploading", name, sent, total, rate.bytesPerSecond());
}

void UploadJob::onProgressTimer()
{
    if (!running || boxShown)
        return;
    boxShown = true;
    host->showProgressBox("Uploading Files", progressText());
}

void UploadJob::startEntry()
{
    if (current >= entries.size()) {
        end();
        return;
    }
    transfer = NO_TRANSFER;
    sentOfFile = 0;
    nv::message open;
    open.setString(FIELD_NAME, entries[current].remote);
    open.setU32(FIELD_SIZE, static_cast<uint32_t>(entries[current].size));
    waiting = startListener;
    handler->requestCommand(CMD_UPLOAD, path(), open, startListener, replyMs);
}

void UploadJob::onStarted(IEvent* event)
{
    waiting = nullptr;
    if (!running)
        return;
    Reference<UploadJob> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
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
    uint32_t wanted = left < CHUNK_SIZE ? static_cast<uint32_t>(left) : CHUNK_SIZE;
    nv::byte_vector data;
    if (wanted > 0) {
        data.extend(wanted);
        // Reads stop at the listed size; a failed read or a file that shrank
        // would otherwise send empty chunks for ever.
        int32_t got = e.reader->read(data.data(), wanted);
        if (got <= 0) {
            abandon();
            failEntry(localError(string("could not read ") + e.local));
            return;
        }
        data.erase(data.begin() + got, data.end());
    }
    sentOfFile += data.size();
    sent += data.size();
    nv::message chunk;
    chunk.setU32(nv::FIELD_U32 | STD_ID, transfer);
    chunk.setRaw(FIELD_DATA, data);
    chunk.setBool(FIELD_LAST, sentOfFile == e.size);
    waiting = chunkListener;
    handler->requestCommand(CMD_CHUNK, path(), chunk, chunkListener, replyMs);
}

void UploadJob::onChunk(IEvent* event)
{
    waiting = nullptr;
    if (!running)
        return;
    Reference<UploadJob> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr)) {
        failEntry(reply);
        return;
    }
    rate.sample(host->nowMs(), sent);
    if (boxShown)
        host->updateProgressBox(progressText());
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
    entries[current].reader->close();
    transfer = NO_TRANSFER;
    ++current;
    startEntry();
}

void UploadJob::dropPending()
{
    if (waiting)
        handler->cancel(waiting);
    waiting = nullptr;
}

void UploadJob::abandon()
{
    if (transfer == NO_TRANSFER)
        return;
    nv::message abandonIt;
    abandonIt.setU32(nv::FIELD_U32 | STD_ID, transfer);
    handler->sendCommand(CMD_ABANDON, path(), abandonIt);
    transfer = NO_TRANSFER;
}

void UploadJob::cancel()
{
    if (!running)
        return;
    Reference<UploadJob> self(this);
    abandon();
    end();
}

void UploadJob::end()
{
    if (!running)
        return;
    running = false;
    host->stopProgressTimer();
    if (boxShown)
        host->closeProgressBox();
    boxShown = false;
    dropPending();
    for (uint32_t i = 0; i < entries.size(); ++i)
        entries[i].reader->close();
    host->transferEnded();
}
