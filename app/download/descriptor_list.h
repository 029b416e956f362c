#pragma once
// The device's list of the files it serves ("list"), the comparison with the
// local cache, and the download of every file whose crc changed, one fetch
// at a time; then the loading of the cached descriptors.
#include <stdint.h>

#include "app/download/descriptor_file.h"
#include "app/download/file_sink.h"
#include "app/download/ifile_fetch.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "foundation/vector.h"

struct ListEntry {
    string name;
    string version;
    uint32_t size;
    uint32_t crc;
    bool present;    // the cached copy is current
    bool compressed; // travels gzip-compressed: every name not ending in ".png"
};

// What loading the cache found besides the descriptors: the icon sheets of
// 16, 24 and 32 pixels (empty when the list has none).
struct LoadedFiles {
    string iconSheets[3];
};

class DescriptorList : public virtual IBase {
public:
    // The fetch is counted; appFolder holds the cache folders.
    DescriptorList(IFileFetch* fetch, const string& appFolder);
    ~DescriptorList() override;

    void setListener(EventListener* l) { listener = l; }
    void setListSink(MemorySink* sink) { listSink = sink; }
    // The list's text as fetched (for a hand-over), null before it came.
    const MemorySink* listText() const { return listSink.get(); }
    const char* listName() const { return "list"; }
    // Fetches the list into the list sink; onListDone goes on from there.
    void start();
    // The list text: marks the entries present or not and starts fetching
    // the absent ones. Answers the bytes to fetch, or 0xFFFFFFFF when the list
    // is refused (the error is set and the listener told).
    uint32_t needs(const char* text, uint32_t length);
    // An error text, empty when the text is a usable list.
    string parse(const char* text, uint32_t length);
    // Loads the cached index and descriptors; false at the first failure.
    bool loadFiles(IServiceMaker* maker, LoadedFiles& loaded);
    void cancel();

    // Progress: the finished files plus the part of the file under way;
    // never wraps.
    uint32_t bytesSoFar() const;
    uint32_t totalBytes() const { return bytesNeeded; }
    // Every file is done (once the list was read), or an error ended it.
    bool isOver() const { return !error.empty() || (listed && index >= entries.size()); }
    const string& errorText() const { return error; }
    const string& cacheFolderPath() const { return folder; }
    const vector<ListEntry>& listEntries() const { return entries; }
    uint32_t fetchedCount() const { return fetched; }

private:
    void onListDone(IEvent* event);
    void onFileDone(IEvent* event);
    void fetchNext();
    void fail(const string& text);
    void tell();

    vector<ListEntry> entries;
    string folder;
    string appFolder;
    Reference<IFileFetch> fetch;
    Reference<EventListener> listener;
    uint32_t index;
    Reference<MemorySink> listSink;
    Reference<IFileSink> fileSink;
    uint32_t bytesDone;
    uint32_t bytesNeeded;
    uint32_t fetched;
    bool listed;
    string error;
    Reference<EventListener> listDoneListener;
    Reference<EventListener> fileDoneListener;
};

// A descriptor base name that the last loadFiles loaded (an add-on name).
bool hasDescriptor(textref name);
