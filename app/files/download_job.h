#pragma once
// Fetches device files and folders from the file handler [2, 2] into a
// local folder: command 3 opens a download, 4 asks for the next chunk of at
// most 32168 bytes (one in flight) until the reply's end flag, 5 abandons.
// Each file fails on its own and its partial file is deleted; the job ends
// after the last entry, a cancel or a lost connection.
#include <stdint.h>

#include "app/files/file_rows.h"
#include "app/files/local_files.h"
#include "app/files/transfer_job.h"
#include "foundation/vector.h"

class DownloadJob : public TransferJob {
public:
    enum : uint32_t {
        CMD_DOWNLOAD = 3,
        CMD_READ = 4,
        // Bounds on a device that does not end a file: empty chunks in a row,
        // and bytes past the listed size (one chunk's worth of slack).
        MOST_EMPTY_CHUNKS = 16,
        MOST_EXTRA_BYTES = CHUNK_SIZE
    };
    enum : uint32_t { FIELD_NAME = 0x20000001, FIELD_WANTED = 0x08000002, FIELD_DATA = 0x30000003, FIELD_END = 4 };

    DownloadJob(IHandler* handler, ILocalFiles* files, IFileRows* rows, ITransferHost* host);
    ~DownloadJob() override;

    // Adds the objects under the local folder ("" makes a temporary one, and
    // then the top-level local paths are added to `dropped` and empty files
    // made at once). An id reached twice is taken once. Device names that are
    // not plain file names are skipped with a warning.
    void collect(const vector<uint32_t>& ids, const string& folder, vector<string>* dropped);
    void start() override;
    // Stops at once: the current file is abandoned and deleted.
    void cancel() override;
    // The partial file is deleted; no further request goes out.
    void connectionLost() override;
    // Deletes what collect made (files and folders, deepest first).
    void removeLocal();

    uint32_t entryCount() const { return entries.size(); }
    uint32_t filesCompleted() const { return completed; }
    const string& temporaryFolder() const { return tempFolder; }

private:
    struct Entry {
        string remote;
        string local;
        uint64_t size;
    };

    void collectOne(uint32_t id, const string& folder, vector<string>* dropped, uint32_t depth);
    bool taken(uint32_t id) const;
    void startEntry();
    void requestChunk();
    void failEntry(bool abandonIt);
    // Abandons the current file when asked and deletes its partial bytes.
    void dropCurrent(bool abandonIt);
    void nextEntry();
    void end();
    void onStarted(IEvent* event);
    void onChunk(IEvent* event);
    string currentName() const override;

    Reference<ILocalFiles> files;
    IFileRows* rows;
    Reference<EventListener> startListener;
    Reference<EventListener> chunkListener;
    vector<uint32_t> takenIds;
    vector<Entry> entries;
    // Everything collect made, in the order made; removed in reverse.
    vector<string> madeFiles;
    vector<string> madeFolders;
    string tempFolder;
    Reference<ILocalWriter> writer;
    uint32_t current;
    uint32_t completed;
    uint32_t emptyChunks;
    uint64_t receivedOfFile;
};
