#pragma once
// Sends local files and folders to the device's file handler [2, 2]:
// command 6 makes a folder, 1 opens an upload, 2 carries a chunk of at most
// 32168 bytes (one in flight: each reply sends the next), 5 abandons one.
// Each file fails on its own; the job ends after the last entry or a cancel.
#include <stdint.h>

#include "app/files/local_files.h"
#include "app/files/transfer_job.h"
#include "foundation/vector.h"

class UploadJob : public TransferJob {
public:
    enum : uint32_t {
        CMD_UPLOAD = 1,
        CMD_CHUNK = 2,
        CMD_FOLDER = 6,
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
    void start() override;
    // The progress box's cancel: abandons the current transfer and ends.
    void cancel() override;
    // Ends with every file closed; nothing is abandoned, as nothing can go out.
    void connectionLost() override;

    uint32_t entryCount() const { return entries.size(); }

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
    void end();
    void onStarted(IEvent* event);
    void onChunk(IEvent* event);
    string currentName() const override;

    Reference<ILocalFiles> files;
    Reference<EventListener> startListener;
    Reference<EventListener> chunkListener;
    vector<Entry> entries;
    uint32_t current;
    uint64_t sentOfFile;
};
