/*
 * Lets a test drive a transfer job with no disk, window or real clock. MemoryFiles keeps a flat
 * map from full path to node: a reader works on its own copy of a node, while a writer looks its
 * node up by path on each write, so new bytes show in the tree at once. Readers and writers count
 * themselves open when made and closed at their first close, which lets a test check for handles
 * left over. Time in RecordingHost moves only when the test sets now. The reply functions build
 * the messages that a test delivers to a job's listener.
 */
#pragma once
// The transfer jobs' surroundings for tests: a file tree in memory and a
// host that records the progress box, the timer and the errors.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/files/file_rows.h"
#include "app/files/local_files.h"
#include "app/files/transfer_host.h"
#include "foundation/message_fields.h"

struct MemoryNode {
    ILocalFiles::Kind kind = ILocalFiles::FILE;
    std::string bytes;
    // Lets a test claim 4 GiB without holding it, or claim more than bytes has, as if the file
    // shrank after it was listed.
    uint64_t listedSize = UINT64_MAX; // the size reported, when not the bytes'
    // At -1 no read fails, at 0 the first one does, and at 1 one read succeeds and the second
    // fails.
    int failReadAfter = -1;           // reads that succeed before one fails
};

class MemoryReader : public ILocalReader {
public:
    MemoryReader(const MemoryNode& n, int* open) : node(n), opened(open) { ++*opened; }
    // Returns the number of bytes copied, 0 at the end and -1 for a failure. With 100 bytes held
    // and 32168 asked for, the first call gives 100 and the next gives 0.
    int32_t read(unsigned char* into, uint32_t n) override
    {
        if (node.failReadAfter >= 0 && reads++ >= node.failReadAfter)
            return -1;
        uint32_t left = static_cast<uint32_t>(node.bytes.size() - at);
        uint32_t k = n < left ? n : left;
        std::copy(node.bytes.begin() + at, node.bytes.begin() + at + k, into);
        at += k;
        return static_cast<int32_t>(k);
    }
    void close() override
    {
        // A second close must not count down again. Destroying a reader does not count as closing
        // it, so a forgotten close leaves the counter raised.
        if (!closed)
            --*opened;
        closed = true;
    }

private:
    MemoryNode node;
    int* opened;
    uint32_t at = 0;
    int reads = 0;
    bool closed = false;
};

// MemoryWriter keeps a pointer to MemoryFiles, which is defined after it; the writer's bodies
// follow further down, where the members of MemoryFiles are known.
class MemoryFiles;

class MemoryWriter : public ILocalWriter {
public:
    MemoryWriter(MemoryFiles* f, const std::string& p);
    bool write(const unsigned char* from, uint32_t n) override;
    void close() override;

private:
    MemoryFiles* files;
    std::string path;
    bool closed = false;
};

// Parents are not checked or created: a file may exist without a node for its folder, so a test
// that wants a folder walked has to add the folder too.
class MemoryFiles : public ILocalFiles {
public:
    std::map<std::string, MemoryNode> nodes;
    int open = 0;

    void file(const std::string& p, const std::string& bytes) { nodes[p].bytes = bytes; }
    void folder(const std::string& p) { nodes[p].kind = FOLDER; }
    Kind kind(const string& p) override
    {
        auto it = nodes.find(p.c_str());
        return it == nodes.end() ? MISSING : it->second.kind;
    }
    // Gives null for a missing path, a folder or a link, and leaves size alone then.
    ILocalReader* openForReading(const string& p, uint64_t& size) override
    {
        auto it = nodes.find(p.c_str());
        if (it == nodes.end() || it->second.kind != FILE)
            return nullptr;
        size = it->second.listedSize != UINT64_MAX ? it->second.listedSize : it->second.bytes.size();
        return new MemoryReader(it->second, &open);
    }
    // Lists direct children only, in the map's sorted order. For "/l/site" it gives "img" but not
    // "img/a.png", which has another slash after the prefix. A missing or empty folder also
    // returns true, with no names added.
    bool list(const string& f, vector<string>& names) override
    {
        // The added slash keeps "/l/site2" from passing as a child of "/l/site".
        std::string prefix = std::string(f.c_str()) + "/";
        for (auto& n : nodes)
            if (n.first.compare(0, prefix.size(), prefix) == 0 && n.first.find('/', prefix.size()) == std::string::npos)
                names.push_back(string(n.first.c_str() + prefix.size()));
        return true;
    }
    string fileName(const string& p) override
    {
        uint32_t slash = p.rfind('/');
        return slash == string::npos ? p : string(p.c_str() + slash + 1);
    }
    string join(const string& f, const string& n) override { return f + "/" + n; }
    // An existing file is replaced by an empty one. A folder or link at that path, or a path in
    // failCreate, gives null.
    ILocalWriter* create(const string& p) override
    {
        auto it = nodes.find(p.c_str());
        if (failCreate.count(p.c_str()) || (it != nodes.end() && it->second.kind != FILE))
            return nullptr;
        nodes[p.c_str()] = MemoryNode();
        return new MemoryWriter(this, p.c_str());
    }
    // A folder that is already there counts as success; a file or link of that name does not.
    bool makeFolder(const string& p) override
    {
        if (nodes.count(p.c_str()))
            return nodes[p.c_str()].kind == FOLDER;
        nodes[p.c_str()].kind = FOLDER;
        return true;
    }
    // Erases this one node and leaves any children in the map, so a clean-up has to remove each
    // path itself. The call is recorded even when nothing was there.
    bool remove(const string& p) override
    {
        removed.push_back(p.c_str());
        return nodes.erase(p.c_str()) == 1;
    }
    string makeTemporaryFolder() override
    {
        nodes["/tmp/wb1"].kind = FOLDER;
        return string("/tmp/wb1");
    }
    bool has(const std::string& p) const { return nodes.count(p) == 1; }
    // The marker text tells a file that was not created from one that is empty.
    std::string bytes(const std::string& p) const
    {
        auto it = nodes.find(p);
        return it == nodes.end() ? std::string("<missing>") : it->second.bytes;
    }

    std::set<std::string> failCreate;
    std::set<std::string> failWrite;
    std::vector<std::string> removed;
    int writersOpen = 0;
};

// failWrite is looked up on every call, so a test can let some writes pass and then add the path
// to make the next one fail.
inline bool MemoryWriter::write(const unsigned char* from, uint32_t n)
{
    if (closed || files->failWrite.count(path))
        return false;
    files->nodes[path].bytes.append(reinterpret_cast<const char*>(from), n);
    return true;
}

// Shown and updated texts go into one list, in order, so a test can compare the whole course of
// the box. ended is a count, not a flag, so that a job reporting its end twice is noticed.
class RecordingHost : public ITransferHost {
public:
    uint32_t now = 0;
    int timers = 0;
    bool timerRunning = false;
    bool boxOpen = false;
    std::string boxTitle;
    std::vector<std::string> boxTexts;
    std::vector<std::string> errors;
    int ended = 0;

    uint32_t nowMs() override { return now; }
    void startProgressTimer(uint32_t ms) override
    {
        EXPECT_EQ(ms, 300u);
        ++timers;
        timerRunning = true;
    }
    void stopProgressTimer() override { timerRunning = false; }
    void showProgressBox(const char* title, const string& text) override
    {
        boxOpen = true;
        boxTitle = title;
        boxTexts.push_back(text.c_str());
    }
    void updateProgressBox(const string& text) override { boxTexts.push_back(text.c_str()); }
    void closeProgressBox() override { boxOpen = false; }
    void showError(const string& text, const nv::message& reply) override
    {
        // Joins the job's text and the device's, as in "Could not upload file: no space".
        errors.push_back(std::string(text.c_str()) + ": " +
                         reply.getString(SYS_ERRSTR | nv::FIELD_STRING, string()).c_str());
    }
    void transferEnded() override { ++ended; }
};

inline nv::message transferReply(uint32_t id)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, id);
    return m;
}

inline nv::message errorReply(const char* text)
{
    nv::message m;
    m.setU32(SYS_STATUS | nv::FIELD_U32, STATUS_ERROR);
    m.setString(SYS_ERRSTR | nv::FIELD_STRING, string(text));
    return m;
}

inline MemoryWriter::MemoryWriter(MemoryFiles* f, const std::string& p) : files(f), path(p) { ++files->writersOpen; }

inline void MemoryWriter::close()
{
    if (!closed)
        --files->writersOpen;
    closed = true;
}

// The device's file list in memory, by id.
class MemoryRows : public IFileRows {
public:
    std::map<uint32_t, FileRow> map;
    // The basename is the part after the last slash: "logs/a.txt" gives "a.txt", and a name
    // without a slash is used whole.
    void add(uint32_t id, uint32_t container, const char* name, uint32_t size, bool folder = false)
    {
        FileRow r;
        r.type = folder ? static_cast<uint32_t>(FileRow::FOLDER_TYPE) : 1u;
        r.container = container;
        r.name = name;
        r.size = size;
        std::string n(name);
        size_t slash = n.rfind('/');
        r.basename = string(slash == std::string::npos ? name : name + slash + 1);
        map[id] = r;
    }
    bool row(uint32_t id, FileRow& out) override
    {
        auto it = map.find(id);
        if (it == map.end())
            return false;
        out = it->second;
        return true;
    }
    // Compares the container only, so a nested folder is listed but its contents are not. Ids come
    // in ascending order.
    void contents(uint32_t folder, vector<uint32_t>& ids) override
    {
        for (auto& r : map)
            if (r.second.container == folder)
                ids.push_back(r.first);
    }
};
