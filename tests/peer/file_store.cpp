/*
 * Plays a device's file storage: names and folders live in nodes, the bytes in numbered files of a
 * temporary folder, and a table of the device mirrors each node as a row. A client starts an
 * upload or download by name, gets a transfer number, and sends or reads chunks under it until the
 * last one. A finished upload, like a file made by a test, goes through enter, which keeps nodes
 * and table in step and collects the change notes. Moves arrive as sets on the table, and control
 * gives tests a text interface to the same state.
 */
#include "tests/peer/file_store.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

#include <sstream>

#include "foundation/message_fields.h"
#include "tests/peer/file_replies.h"
#include "tests/peer/hex.h"

namespace peer {

namespace {

const uint32_t FIELD_NAME = 0x20000001;
const uint32_t FIELD_SIZE = 0x08000002; // command 1's size, command 4's wanted
const uint32_t FIELD_DATA = 0x30000003;
const uint32_t FIELD_LAST = 4;
const uint32_t ERROR_CODE = 0xFE0006;
const Path TABLE = {72};
const uint32_t CMD_CREDIT_REFILL = 0xfe0017; // the notification credit
// A device answers a read of a file that never ends for a while; the store
// lets the client find the bound, not this one.
const uint32_t ENDLESS_MOST = 100000;

// "docs/notes.txt" gives "docs"; a name without a slash gives an empty string, which stands for
// the top level here and in the callers.
std::string parentOf(const std::string& name)
{
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

std::string baseOf(const std::string& name)
{
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

uint32_t u32(uint32_t id) { return nv::FIELD_U32 | id; }

// write may take only part of the data, so it repeats from where it stopped, and again after an
// interrupting signal. A result of zero counts as failure, or the loop could run forever. An empty
// chunk succeeds without a write.
bool writeAll(int fd, const uint8_t* data, size_t length)
{
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Reads exactly length bytes at the offset; false when the file ends first.
bool readAt(int fd, uint8_t* data, size_t length, uint64_t at)
{
    while (length > 0) {
        ssize_t n = ::pread(fd, data, length, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero from pread means the file ended before all the wanted bytes came.
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
        at += static_cast<uint64_t>(n);
    }
    return true;
}

} // namespace

FileStore::FileStore(DeviceTables& d) : tables(d)
{
    Table& t = tables.make(TABLE, false);
    t.ordered = false;
    for (uint32_t command :
         std::initializer_list<uint32_t>{CMD_GETALL, CMD_GETOBJ, CMD_SUBSCRIBE, CMD_UNSUBSCRIBE, CMD_CREDIT_REFILL})
        t.policies[command] = true;
    // Files come and go by transfers, not by the table's own commands; a
    // change moves a file or folder into another folder (its container).
    for (uint32_t command : std::initializer_list<uint32_t>{CMD_ADDOBJ, CMD_REMOVEOBJ, CMD_MOVEOBJ})
        t.policies[command] = false;
    t.policies[CMD_SETOBJ] = true;
    // The callback holds this, so the store must live as long as the table can receive sets.
    t.onSet = [this](const nv::message& request, std::vector<nv::message>& changed) { return move(request, changed); };
    // mkdtemp writes the final name into this array, so it cannot be a constant. If it fails,
    // folder stays unset, and put and uploads are refused.
    char pattern[] = "/tmp/zv-peer-store-XXXXXX";
    if (mkdtemp(pattern))
        folder = pattern;
}

// A transfer's disk file is removed only for an upload, which owns its partial file; a download
// reads the file of a node. The folder goes last, because rmdir needs it empty.
FileStore::~FileStore()
{
    for (const auto& n : nodes)
        if (!n.second.disk.empty())
            unlink(n.second.disk.c_str());
    for (auto& t : transfers) {
        closeFile(t.second);
        if (t.second.upload)
            unlink(t.second.disk.c_str());
    }
    if (!folder.empty())
        rmdir(folder.c_str());
}

// May be called repeatedly: the descriptor is forgotten even when close fails, so it is not closed
// twice. The result matters for uploads, where a failed close fails the last chunk.
bool FileStore::closeFile(Transfer& t)
{
    if (t.fd < 0)
        return true;
    bool ok = ::close(t.fd) == 0;
    t.fd = -1;
    return ok;
}

// Counts descriptors and not transfers: a finished download stays in the map without one.
size_t FileStore::openFiles() const
{
    size_t n = 0;
    for (const auto& t : transfers)
        n += t.second.fd >= 0 ? 1 : 0;
    return n;
}

// Disk files are named by a rising number and not by the client's name. A file written again thus
// gets a new disk file, and the old one stays whole until enter replaces it.
std::string FileStore::diskName() { return folder + "/" + std::to_string(++diskSerial); }

// Tells whether a file or folder may stand under this name: "a/b/c" needs "a/b" to be a folder
// already. As every parent must be a known folder and none can be called "..", a name cannot climb
// out of the tree.
bool FileStore::placeable(const std::string& name) const
{
    std::string base = baseOf(name);
    if (base.empty() || base == "." || base == ".." || name[0] == '/')
        return false;
    std::string parent = parentOf(name);
    if (parent.empty())
        return true;
    auto p = nodes.find(parent);
    return p != nodes.end() && p->second.folder;
}

// The parent folder must be in nodes already, or at() throws.
nv::message FileStore::row(const std::string& name, const Node& node) const
{
    nv::message m;
    m.setU32(u32(STD_ID), node.id);
    m.setString(ROW_FILE_NAME, string(name.c_str()));
    m.setU32(ROW_TYPE, node.folder ? uint32_t(FOLDER_TYPE) : 1u);
    m.setU32(ROW_SIZE, static_cast<uint32_t>(node.size));
    std::string parent = parentOf(name);
    m.setU32(ROW_CONTAINER, parent.empty() ? TOP : nodes.at(parent).id);
    m.setString(ROW_BASENAME, string(baseOf(name).c_str()));
    return m;
}

// Takes over node.disk as the file's storage. A new name gets the next row id and an added row; a
// known name keeps its id and gets a changed row.
void FileStore::enter(const std::string& name, Node node, std::vector<nv::message>& notes)
{
    auto old = nodes.find(name);
    if (old != nodes.end()) {
        // A file written again keeps its row.
        node.id = old->second.id;
        // A download already running keeps its open descriptor, and the system keeps an unlinked
        // file until that is closed, so it still reads the old bytes.
        if (!old->second.disk.empty() && old->second.disk != node.disk)
            unlink(old->second.disk.c_str());
        old->second = node;
        tables.change(TABLE, node.id, row(name, node), notes);
        return;
    }
    node.id = nextRow++;
    nodes[name] = node;
    tables.add(TABLE, row(name, node), notes);
}

// Handles a set on the table: finds the node by row id and gives it and everything below it new
// names. Returns 0 or an error code, and changes nothing before all checks have passed. The disk
// files stay where they are, so running downloads go on.
uint32_t FileStore::move(const nv::message& request, std::vector<nv::message>& changed)
{
    const uint32_t id = request.getU32(u32(STD_ID), 0);
    auto moving = nodes.begin();
    while (moving != nodes.end() && moving->second.id != id)
        ++moving;
    if (moving == nodes.end())
        return ERROR_UNKNOWNID;
    const std::string from = moving->first;
    // Without a container in the request the node stays in its present folder. The count check
    // keeps nodes[] from creating an entry for a missing parent.
    const uint32_t into = request.getU32(ROW_CONTAINER, nodes.count(parentOf(from)) ? nodes[parentOf(from)].id : TOP);
    std::string folderName;
    if (into != TOP) {
        auto f = nodes.begin();
        while (f != nodes.end() && !(f->second.id == into && f->second.folder))
            ++f;
        if (f == nodes.end())
            return ERROR_UNKNOWNID;
        folderName = f->first;
    }
    // A folder never goes into itself or below itself.
    if (folderName == from || folderName.compare(0, from.size() + 1, from + "/") == 0)
        return ERROR_NOTALLOWED;
    // Only the folder part changes: "docs/notes.txt" moved into "old" becomes "old/notes.txt", and
    // moved to the top "notes.txt".
    const std::string to = (folderName.empty() ? "" : folderName + "/") + baseOf(from);
    // Moving to the same place is allowed and still reports the rows.
    if (to != from && nodes.count(to))
        return ERROR_EXISTS;
    // Renamed nodes are set aside first, because inserting them during the walk could make it meet
    // them again. With "a" going to "b/a", "a/x" becomes "b/a" plus "/x".
    std::vector<std::pair<std::string, Node>> taken;
    for (auto n = nodes.begin(); n != nodes.end();) {
        // The slash in the comparison keeps "ab" from being taken along with "a".
        if (n->first == from || n->first.compare(0, from.size() + 1, from + "/") == 0) {
            taken.emplace_back(to + n->first.substr(from.size()), n->second);
            n = nodes.erase(n);
        } else {
            ++n;
        }
    }
    for (const auto& t : taken)
        nodes[t.first] = t.second;
    // Rows are built once all the new names are in nodes, since row looks up each parent there.
    // The ids stay the same.
    for (const auto& t : taken)
        changed.push_back(row(t.first, t.second));
    return 0;
}

// Makes a file whose bytes follow from seed and size alone, so a test can make the same content
// again. An existing file is replaced; a folder of that name is not.
bool FileStore::put(const std::string& name, uint64_t size, uint32_t seed, std::vector<nv::message>& notes)
{
    if (!placeable(name) || (nodes.count(name) && nodes[name].folder) || folder.empty())
        return false;
    Node node;
    node.disk = diskName();
    node.size = size;
    FILE* f = fopen(node.disk.c_str(), "wb");
    if (!f)
        return false;
    // The xorshift steps below would turn zero into zero forever, so seed 0 counts as 1.
    uint32_t x = seed ? seed : 1;
    std::vector<uint8_t> block(65536);
    for (uint64_t at = 0; at < size;) {
        // The last round is cut short: 70000 bytes are written as 65536 and 4464.
        size_t n = static_cast<size_t>(std::min<uint64_t>(block.size(), size - at));
        for (size_t i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Only the low byte is used: seed 1 gives x = 0x42021 first, so the file begins with
            // 0x21. x runs on from block to block.
            block[i] = static_cast<uint8_t>(x);
        }
        fwrite(block.data(), 1, n, f);
        at += n;
    }
    bool ok = fclose(f) == 0;
    if (ok)
        enter(name, node, notes);
    return ok;
}

// A folder that exists already counts as success and makes no note; a file of that name is a
// failure. Parents are not created on the way.
bool FileStore::mkdir(const std::string& name, std::vector<nv::message>& notes)
{
    auto n = nodes.find(name);
    if (n != nodes.end())
        return n->second.folder;
    if (!placeable(name))
        return false;
    Node node;
    node.folder = true;
    enter(name, node, notes);
    return true;
}

const FileStore::Fault* FileStore::faultOf(const std::string& name) const
{
    auto f = faults.find(name);
    return f == faults.end() ? nullptr : &f->second;
}

void FileStore::log(uint32_t command, uint32_t id, const std::string& name, uint64_t length, bool last)
{
    // Five words per line, with "-" keeping the place of an empty name: "2 7 docs/a.txt 300 1" is
    // a last chunk of 300 bytes for transfer 7.
    logLines.push_back(std::to_string(command) + " " + std::to_string(id) + " " + (name.empty() ? "-" : name) + " " +
                       std::to_string(length) + " " + (last ? "1" : "0"));
}

// Returns false when the request is not for the store, so the caller can try elsewhere. True with
// replied still false means it was handled without an answer, as for commands 5 and 6 or a silent
// fault.
bool FileStore::onRequest(const nv::message& request, bool& replied, nv::message& reply, int& delayMs,
                          std::vector<nv::message>& notes)
{
    uint32_t command = request.getU32(u32(SYS_CMD), 0);
    uint32_t id = request.getU32(u32(STD_ID), 0xFFFFFFFFu);
    std::string name = request.getString(FIELD_NAME, string()).c_str();
    // Commands 4 and 5 are taken only with the number of a known transfer, so their cases can use
    // t without checking it. Command 2 is always taken and checks for itself.
    bool ours = command == 1 || command == 2 || command == 3 || command == 6 ||
                ((command == 4 || command == 5) && transfers.count(id));
    if (!ours)
        return false;
    replied = false;
    delayMs = 0;
    auto t = transfers.find(id);
    // Chunk commands carry no name, so it comes from the transfer; a fault set for a file thus
    // reaches its chunks too.
    std::string about = command == 1 || command == 3 || command == 6 ? name
                        : t != transfers.end()                       ? t->second.name
                                                                     : std::string();
    const Fault* fault = faultOf(about);
    if (fault && fault->kind == "late")
        delayMs = fault->ms;
    // The request is logged but has no effect: even an abandon leaves the transfer and its
    // descriptor in place.
    if (fault && fault->kind == "silent") {
        log(command, id, about, 0, false);
        return true;
    }
    auto refuse = [&](const std::string& text) {
        reply = fileErrorTo(request, ERROR_CODE, text);
        replied = true;
        return true;
    };
    switch (command) {
    case 6:
        log(command, 0, name, 0, false);
        // A command without a reply: a folder that cannot be made is not made.
        mkdir(name, notes);
        return true;
    case 5:
        log(command, id, about, 0, false);
        closeFile(t->second);
        // The file of a download belongs to its node and must stay.
        if (t->second.upload)
            unlink(t->second.disk.c_str());
        transfers.erase(t);
        return true;
    case 1: {
        uint32_t size = request.getU32(FIELD_SIZE, 0);
        log(command, 0, name, size, false);
        if (fault && fault->kind == "refuse")
            return refuse(fault->text);
        // Checked before anything is made on disk. A file already under this name stays readable
        // during the upload and is replaced only by the last chunk.
        if (!placeable(name) || (nodes.count(name) && nodes[name].folder) || folder.empty())
            return refuse("bad file name");
        Transfer up;
        up.upload = true;
        up.name = name;
        up.size = size;
        up.disk = diskName();
        // Open from the first chunk to the last, written where it ends.
        up.fd = ::open(up.disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (up.fd < 0)
            return refuse("no room");
        uint32_t transfer = nextTransfer++;
        transfers[transfer] = up;
        reply = fileReplyTo(request);
        // The client must send this number with each chunk.
        reply.setU32(u32(STD_ID), transfer);
        replied = true;
        return true;
    }
    case 2: {
        const nv::byte_vector& data = request.rawValue(FIELD_DATA);
        bool last = request.getBool(FIELD_LAST, false);
        log(command, id, about, data.size(), last);
        if (t == transfers.end() || !t->second.upload)
            return refuse("bad transfer");
        Transfer& up = t->second;
        // A chunk may not pass the announced size, and the last must reach it exactly. With 300
        // announced, 200 and then a last 100 pass, while a last 50 ends at 250 and is refused. An
        // empty last chunk after all 300 bytes is fine.
        bool wrong =
            data.size() > CHUNK_MOST || up.at + data.size() > up.size || (last && up.at + data.size() != up.size);
        // Data already found wrong is not written, as the test stops at the first true part.
        wrong = wrong || up.fd < 0 || !writeAll(up.fd, data.data(), data.size());
        // closeFile stands first so that it runs even when the chunk is already wrong; a close
        // that fails makes the last chunk wrong.
        if (last || wrong)
            wrong = !closeFile(up) || wrong;
        if (wrong) {
            // A refused chunk ends the transfer: the partial file goes.
            unlink(up.disk.c_str());
            transfers.erase(t);
            return refuse("chunk refused");
        }
        up.at += data.size();
        if (last) {
            Node node;
            node.disk = up.disk;
            node.size = up.size;
            // up refers into transfers, so what is still needed is copied before the erase.
            std::string upName = up.name;
            transfers.erase(t);
            // Checked again because the tree may have changed since the upload began, for example
            // by a folder made under this name or a parent moved away.
            if (!placeable(upName) || (nodes.count(upName) && nodes[upName].folder)) {
                unlink(node.disk.c_str());
                return refuse("bad file name");
            }
            enter(upName, node, notes);
        }
        reply = fileReplyTo(request);
        replied = true;
        return true;
    }
    case 3: {
        log(command, 0, name, 0, false);
        if (fault && fault->kind == "refuse")
            return refuse(fault->text);
        auto n = nodes.find(name);
        if (n == nodes.end() || n->second.folder)
            return refuse("no such file");
        Transfer down;
        down.name = name;
        down.disk = n->second.disk;
        down.size = n->second.size;
        // Open until the last byte is read or the transfer is abandoned; a
        // file that cannot be opened fails its first read, as it would have.
        if (down.size > 0)
            down.fd = ::open(down.disk.c_str(), O_RDONLY | O_CLOEXEC);
        uint32_t transfer = nextTransfer++;
        transfers[transfer] = down;
        reply = fileReplyTo(request);
        reply.setU32(u32(STD_ID), transfer);
        replied = true;
        return true;
    }
    case 4: {
        // Reads go in order from down.at; the client gives only the amount it wants.
        Transfer& down = t->second;
        uint32_t wanted = std::min<uint32_t>(request.getU32(FIELD_SIZE, CHUNK_MOST), CHUNK_MOST);
        std::vector<uint8_t> data;
        bool end = false;
        // Answers with no data and no end mark for as long as the client asks.
        if (fault && fault->kind == "emptychunks") {
            end = false;
        } else if (fault && fault->kind == "endless") {
            data.assign(wanted, 0x41);
            down.at += wanted;
            if (down.at > uint64_t(ENDLESS_MOST) * CHUNK_MOST)
                end = true;
        } else {
            // An endless fault can push down.at past the size before it is lifted; the min then
            // makes left 0 where the unsigned subtraction would wrap.
            uint64_t left = down.upload ? 0 : down.size - std::min(down.at, down.size);
            data.resize(static_cast<size_t>(std::min<uint64_t>(wanted, left)));
            // An empty file has no descriptor and needs none: no data is wanted, so it skips the
            // read and answers with an empty last chunk.
            if (!data.empty() && (down.fd < 0 || !readAt(down.fd, data.data(), data.size(), down.at))) {
                closeFile(down);
                log(command, id, about, 0, false);
                return refuse("read failed");
            }
            down.at += data.size();
            // The end is told with the final bytes: 100 bytes read by 64 come as 64, then 36
            // marked last. The transfer stays known until command 5, and a further read gives an
            // empty last chunk.
            end = down.at >= down.size;
            if (end)
                closeFile(down);
        }
        log(command, id, about, data.size(), end);
        reply = fileReplyTo(request);
        reply.setRaw(FIELD_DATA, nv::byte_vector(data.data(), data.data() + data.size()));
        if (end)
            reply.setBool(FIELD_LAST, true);
        replied = true;
        return true;
    }
    }
    return false;
}

// Carries out one text command from a test. Each one adds at least one line to answer, and changes
// to the table leave their notes in notes.
void FileStore::control(std::istringstream& in, std::vector<std::string>& answer, std::vector<nv::message>& notes)
{
    std::string what;
    in >> what;
    if (what == "put") {
        std::string name;
        uint64_t size = 0;
        uint32_t seed = 0;
        in >> name >> size >> seed;
        // A missing or malformed size or seed fails the stream, and put is then not called.
        answer.push_back(!in.fail() && put(name, size, seed, notes) ? "ok" : "error put");
    } else if (what == "mkdir") {
        std::string name;
        in >> name;
        answer.push_back(mkdir(name, notes) ? "ok" : "error mkdir");
    } else if (what == "dir") {
        std::string path;
        in >> path;
        // A missing path also lists the top level. Only direct children appear, folders with a
        // slash and files with their size, as "docs/" and "readme.txt 1200".
        if (path == "/")
            path.clear();
        std::vector<std::string> lines;
        for (const auto& n : nodes)
            if (parentOf(n.first) == path)
                lines.push_back(baseOf(n.first) + (n.second.folder ? "/" : " " + std::to_string(n.second.size)));
        answer.push_back("dir " + std::to_string(lines.size()));
        answer.insert(answer.end(), lines.begin(), lines.end());
    } else if (what == "sum") {
        std::string name;
        in >> name;
        auto n = nodes.find(name);
        // Folders have no disk file, so they are answered like unknown names.
        FILE* f = n == nodes.end() || n->second.folder ? nullptr : fopen(n->second.disk.c_str(), "rb");
        if (!f) {
            answer.push_back("error no file " + name);
            return;
        }
        uLong crc = crc32(0, nullptr, 0);
        std::vector<uint8_t> block(65536);
        size_t got;
        uint64_t size = 0;
        // Reads the stored bytes back from disk, so the sum shows what an upload really left
        // there. Each block continues the crc of the one before.
        while ((got = fread(block.data(), 1, block.size(), f)) > 0) {
            crc = crc32(crc, block.data(), static_cast<uInt>(got));
            size += got;
        }
        fclose(f);
        answer.push_back("sum " + std::to_string(size) + " " + std::to_string(crc));
    } else if (what == "open") {
        answer.push_back("open " + std::to_string(openFiles()));
    } else if (what == "log") {
        answer.push_back("log " + std::to_string(logLines.size()));
        answer.insert(answer.end(), logLines.begin(), logLines.end());
        // Each "log" command gives only the lines since the last one.
        logLines.clear();
    } else if (what == "fault") {
        std::string name, kind;
        in >> name >> kind;
        Fault f;
        f.kind = kind;
        // The rest of the line is the text, spaces included, and is also read as a number for
        // "late": "late 250" waits 250 ms. Text that is no number gives 0.
        std::getline(in >> std::ws, f.text);
        f.ms = atoi(f.text.c_str());
        bool known = kind == "refuse" || kind == "late" || kind == "silent" || kind == "endless" ||
                     kind == "emptychunks" || kind == "none";
        // An unknown kind leaves a fault set earlier in place; "none" removes it.
        if (known && !name.empty()) {
            if (kind == "none")
                faults.erase(name);
            else
                faults[name] = f;
        }
        answer.push_back(known && !name.empty() ? "ok" : "error fault");
    } else if (what == "object") {
        uint32_t id = 0;
        std::string hex;
        in >> id >> hex;
        std::vector<uint8_t> bytes;
        nv::message m;
        if (!peerParseHex(hex, bytes) || !m.unflatten(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            answer.push_back("error object");
            return;
        }
        // Set after unflatten, so it replaces an id the given message may carry. The row goes into
        // the table only and not into nodes, so it cannot be downloaded or moved as a file.
        m.setU32(u32(STD_ID), id);
        answer.push_back("ok " + std::to_string(tables.add(TABLE, m, notes)));
    } else if (what == "seed") {
        // "docs" comes first because "docs/notes.txt" needs its folder; the chain stops at the
        // first failure. Run again, it rewrites the files under their old rows.
        bool ok = mkdir("docs", notes) && put("readme.txt", 1200, 1, notes) && put("config.rsc", 4000, 2, notes) &&
                  put("docs/notes.txt", 300, 3, notes) && put("backup.bin", 1024 * 1024, 4, notes);
        answer.push_back(ok ? "ok" : "error seed");
    } else {
        answer.push_back("error filestore " + what);
    }
}

} // namespace peer
