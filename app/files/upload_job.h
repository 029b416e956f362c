#pragma once
// Sends local files and folders to the device's file handler [2, 2]:
// command 6 makes a folder, 1 opens an upload, 2 carries a chunk of at most
// 32168 bytes (one in flight: each reply sends the next), 5 abandons one.
// Each file fails on its own; the job ends after the last entry or a cancel.
#include <stdint.h>

#include "api/connection/ihandler.h"
#include "app/files/local_files.h"
#include "app/files/transfer_host.h"
#include "app/files/transfer_progress.h"
#include "foundation/event.h"
#include "foundation/vector.h"

class UploadJob : public virtual IBase {
public:
    enum : uint32_t {
        CMD_UPLOAD = 1,
        CMD_CHUNK = 2,
        CMD_ABANDON = 5,
        CMD_FOLDER = 6,
        CHUNK_SIZE = 32168,
        NO_TRANSFER = 0xFFFFFFFFu,
        // The u32 size field of command 1 holds less than 4 GiB.
        LARGEST_FILE = 0xFFFFFFFFu
    };
    enum : uint32_t { FIELD_NAME = 0x20000001, FIELD_SIZE = 0x08000002, FIELD_DATA = 0x30000003, FIELD_LAST = 4 };

    UploadJob(IHandler* handler, ILocalFiles* files, ITransferHost* host);
    ~UploadJob() override;

    // Adds the local paths under the remote prefix ("" is the top folder,
    // else a folder name and "/"); folders are made at once with command 6.
    // Answers whether at least one file entry exists.
    bool collect(const string& prefix, const vector<string>& paths);
    // Starts sending; the host hears `transferEnded` when the job is over.
    void start();
    // The progress box's cancel: abandons the current transfer and ends.
    void cancel();
    // The host's one-shot progress timer fired.
    void onProgressTimer();

    bool isRunning() const { return running; }
    uint32_t entryCount() const { return entries.size(); }
    uint64_t totalBytes() const { return total; }
    string progressText() const;

    void setReplyMs(uint32_t ms) { replyMs = ms; }
    static const uint32_t* path();

private:
    struct Entry {
        string remote;
        string local;
        uint64_t size;
        Reference<ILocalReader> reader;
    };

    void collectOne(const string& prefix, const string& local, uint32_t depth);
    void startEntry();
    void sendChunk();
    void nextEntry();
    void failEntry(const nv::message& reply);
    void abandon();
    void dropPending();
    void end();
    void onStarted(IEvent* event);
    void onChunk(IEvent* event);

    IHandler* handler;
    Reference<ILocalFiles> files;
    ITransferHost* host;
    Reference<EventListener> startListener;
    Reference<EventListener> chunkListener;
    // The listener of the one request in flight, null when none.
    EventListener* waiting;
    bool running;
    bool boxShown;
    vector<Entry> entries;
    uint32_t current;
    uint32_t transfer;
    uint64_t total;
    uint64_t sent;
    uint64_t sentOfFile;
    TransferRate rate;
    uint32_t replyMs;
};
