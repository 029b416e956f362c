/*
 * Serves files over two protocols: onRequest takes open, read and close messages by handle,
 * onBlockRequest takes raw requests with a name and an offset. Both get their content from
 * bytesFor, which also looks up the fault that setFault stored for the name, and then refuse,
 * spoil or cut short the answer accordingly. A silent fault sets silenced, which stops the answers
 * of both protocols. Replies go to Out together with pauseMs.
 */
#include "tests/peer/file_server.h"

#include <stdlib.h>

#include "foundation/message_fields.h"
#include "tests/peer/file_replies.h"
#include "tests/peer/switch_table.h"

namespace peer {

namespace {

const uint32_t FIELD_NAME = 0x20000001;
const uint32_t FIELD_DATA = 0x30000003;
const uint32_t FIELD_END = 0x00000004;
const uint32_t READ_SIZE = 32768;
// With the 18-byte head of blockHead a full block makes 65535 bytes, and its length fits two
// bytes.
const size_t BLOCK_MAX = 65517;
const size_t FRAME_MAX = 255;

// The reply's first frame head: 11 bytes of name, status, 2-byte length and
// four unread bytes.
Bytes blockHead(const uint8_t* request, uint8_t status, size_t length)
{
    Bytes head(request, request + 11);
    head.push_back(status);
    head.push_back(static_cast<uint8_t>(length >> 8));
    head.push_back(static_cast<uint8_t>(length));
    head.insert(head.end(), 4, 0);
    return head;
}

// A reply cut into frames as a connection frames it: the first on channel 2,
// the rest continuations.
Bytes framed(const Bytes& reply)
{
    // A reply of 518 bytes becomes frames of 255, 255 and 8, each after its length and channel
    // bytes. An empty reply still gives one frame.
    Bytes out;
    for (size_t at = 0; at < reply.size() || at == 0; at += FRAME_MAX) {
        size_t n = std::min(FRAME_MAX, reply.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(at == 0 ? 2 : 0xFF);
        out.insert(out.end(), reply.begin() + at, reply.begin() + at + n);
        if (reply.empty())
            break;
    }
    return out;
}

// The bytes of the gzip header that the peer itself wrote.
size_t gzipHeaderLength(const Bytes& gz)
{
    if (gz.size() < 10)
        return gz.size();
    // The optional parts follow in gzip's order: extra field, name, comment, header checksum. With
    // just the name "a" the header takes 10 + 2 = 12 bytes. The result can pass the end of short
    // data, so the caller compares it with the size.
    uint8_t flags = gz[3];
    size_t at = 10;
    if ((flags & 4) && at + 2 <= gz.size())
        at += 2 + (gz[at] | (gz[at + 1] << 8));
    for (uint8_t flag : {uint8_t(8), uint8_t(16)})
        if (flags & flag)
            while (at < gz.size() && gz[at++] != 0) {
            }
    if (flags & 2)
        at += 2;
    return at;
}

#define GZIP_FLAG(key, field)                                                                                          \
    {                                                                                                                  \
        key, 0, 1, nullptr, [](FileServer& f, long v) { f.gzip.field = v != 0; }                                       \
    }

const Switch<FileServer> switches[] = {
    GZIP_FLAG("gzname", name),
    GZIP_FLAG("gzcomment", comment),
    GZIP_FLAG("gzextra", extra),
    GZIP_FLAG("gzhcrc", headerCrc),
    {"gztrail", 0, 65536, nullptr, [](FileServer& f, long v) { f.gzip.trailing = static_cast<size_t>(v); }},
    {"filepause", 0, 60000, nullptr, [](FileServer& f, long v) { f.pauseMs = static_cast<int>(v); }},
};

#undef GZIP_FLAG

} // namespace

bool FileServer::setSwitch(const std::string& key, const std::string& value)
{
    // The qualifier is needed: a bare setSwitch would find this member and not the free function.
    return peer::setSwitch(switches, *this, key, value);
}

bool FileServer::setFault(const std::string& name, const std::string& kind, const std::string& arg)
{
    static const std::map<std::string, FileFault::Kind> kinds = {
        {"none", FileFault::NONE},
        {"refuse", FileFault::REFUSE},
        {"refusebare", FileFault::REFUSE_BARE},
        {"refusecode", FileFault::REFUSE_CODE},
        {"badfirst", FileFault::BAD_FIRST},
        {"straycont", FileFault::STRAY_CONT},
        {"longblock", FileFault::LONG_BLOCK},
        {"emptyread", FileFault::EMPTY_READ},
        {"endless", FileFault::ENDLESS},
        {"badmagic", FileFault::BAD_MAGIC},
        {"badstream", FileFault::BAD_STREAM},
        {"closemid", FileFault::CLOSE_MIDDLE},
        {"silentmid", FileFault::SILENT_MIDDLE},
    };
    auto k = kinds.find(kind);
    if (k == kinds.end() || name.empty())
        return false;
    // arg serves as text and as number; without leading digits the code is 0. The name is given
    // without .gz, as bytesFor looks it up that way. A new fault replaces the old one.
    FileFault f;
    f.kind = k->second;
    f.text = arg;
    f.code = static_cast<uint32_t>(strtoul(arg.c_str(), nullptr, 10));
    faults[name] = f;
    return true;
}

bool FileServer::bytesFor(const std::string& requested, bool blockProtocol, Bytes& out, FileFault& fault)
{
    std::string base = requested;
    bool gz = base.size() > 3 && base.compare(base.size() - 3, 3, ".gz") == 0;
    if (gz)
        base.resize(base.size() - 3);
    // Filled in before the file lookup, so the caller can read the fault even when this returns
    // false.
    auto f = faults.find(base);
    fault = f == faults.end() ? FileFault() : f->second;
    // The block protocol sends the compressed form for the plain name.
    std::string lookup = requested;
    if (blockProtocol && base != "list" && files.has(base) &&
        (base.size() < 4 || base.substr(base.size() - 4) != ".png"))
        lookup = base + ".gz";
    if (!files.lookup(lookup, gzip, out))
        return false;
    bool compressed = lookup.size() > 3 && lookup.compare(lookup.size() - 3, 3, ".gz") == 0;
    // The second byte of gzip's magic is 0x8B, so this spoils just the magic.
    if (compressed && fault.kind == FileFault::BAD_MAGIC && out.size() > 2)
        out[1] = 0x8C;
    if (compressed && fault.kind == FileFault::BAD_STREAM) {
        // The first deflate block gets the reserved block type.
        size_t at = gzipHeaderLength(out);
        // 0x07 sets the low three bits: the last-block flag and block type 3.
        if (at < out.size())
            out[at] = 0x07;
    }
    return true;
}

bool FileServer::onRequest(const nv::message& request, const Out& out)
{
    uint32_t command = request.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    // The three file commands still count as handled, though nothing is sent for them.
    if (silenced)
        return command == 7 || command == 4 || command == 5;
    if (command == 7) {
        std::string name = request.getString(FIELD_NAME, string()).c_str();
        std::string base =
            name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0 ? name.substr(0, name.size() - 3) : name;
        // Counted before the lookup, so missing and refused files count too.
        ++counts[base].opens;
        Open open;
        FileFault fault;
        if (!bytesFor(name, false, open.bytes, fault)) {
            out.reply(fileErrorTo(request, 0xFE0006, "no such file"), pauseMs);
            return true;
        }
        if (fault.kind == FileFault::REFUSE || fault.kind == FileFault::REFUSE_BARE ||
            fault.kind == FileFault::REFUSE_CODE) {
            out.reply(fileErrorTo(request, 0xFE0006, fault.kind == FileFault::REFUSE ? fault.text : std::string()),
                      pauseMs);
            return true;
        }
        // Reads look the fault up again by this base name, so one set after the open takes effect
        // too. The bytes stay as they were at the open.
        open.name = base;
        uint32_t handle = nextHandle++;
        handles[handle] = open;
        nv::message reply = fileReplyTo(request);
        reply.setU32(nv::FIELD_U32 | STD_ID, handle);
        out.reply(reply, pauseMs);
        return true;
    }
    if (command == 4) {
        uint32_t handle = request.getU32(nv::FIELD_U32 | STD_ID, 0xFFFFFFFFu);
        auto h = handles.find(handle);
        if (h == handles.end()) {
            out.reply(fileErrorTo(request, 0xFE0006, "bad handle"), pauseMs);
            return true;
        }
        Open& open = h->second;
        auto f = faults.find(open.name);
        FileFault::Kind kind = f == faults.end() ? FileFault::NONE : f->second.kind;
        ++open.reads;
        // In a file of 100 bytes the first read brings 51 and the second meets the fault. With 0
        // or 1 byte half the size is 0, so the first read already counts as the middle.
        bool middle = open.at >= open.bytes.size() / 2 || open.reads > 1;
        if (kind == FileFault::CLOSE_MIDDLE && middle) {
            out.close();
            return true;
        }
        if (kind == FileFault::SILENT_MIDDLE && middle) {
            silenced = true;
            return true;
        }
        nv::message reply = fileReplyTo(request);
        // No end flag and no progress: the next read starts the file as usual.
        if (kind == FileFault::EMPTY_READ && open.reads == 1) {
            reply.setRaw(FIELD_DATA, nv::byte_vector());
            out.reply(reply, pauseMs);
            return true;
        }
        size_t n = std::min<size_t>(READ_SIZE, open.bytes.size() - open.at);
        // A file with a middle fault comes in two reads at least.
        if ((kind == FileFault::CLOSE_MIDDLE || kind == FileFault::SILENT_MIDDLE) && open.reads == 1)
            n = std::min(n, open.bytes.size() / 2 + 1);
        if (kind == FileFault::ENDLESS) {
            n = READ_SIZE;
            reply.setRaw(FIELD_DATA, nv::byte_vector(static_cast<uint32_t>(n), 0x41));
        } else {
            const uint8_t* from = open.bytes.data() + open.at;
            reply.setRaw(FIELD_DATA, nv::byte_vector(from, from + n));
            open.at += n;
            // The end flag travels with the last data: 40000 bytes come as 32768 and then 7232
            // with the flag. An empty file gets it on the first normal read.
            if (open.at >= open.bytes.size())
                reply.setBool(FIELD_END, true);
        }
        out.reply(reply, pauseMs);
        return true;
    }
    if (command == 5) {
        // A close gets no reply, and an unknown handle is ignored.
        handles.erase(request.getU32(nv::FIELD_U32 | STD_ID, 0xFFFFFFFFu));
        return true;
    }
    return false;
}

void FileServer::onBlockRequest(const uint8_t* data, size_t length, const Out& out)
{
    if (length < 18 || silenced)
        return;
    size_t nameLength = 0;
    while (nameLength < 11 && data[nameLength])
        ++nameLength;
    std::string carried(reinterpret_cast<const char*>(data), nameLength);
    // Highest byte first: 00 00 FF ED is 65517, the start of the second full block.
    uint32_t offset = uint32_t(data[14]) << 24 | uint32_t(data[15]) << 16 | uint32_t(data[16]) << 8 | data[17];
    // Names are matched as the request carries them: cut to 11 bytes.
    std::string name = carried;
    // longfilename.js arrives as longfilenam. An exact name wins; otherwise the last match is
    // taken, as the loop does not stop at the first.
    if (carried != "list" && !files.has(carried))
        for (const auto& f : files.files)
            if (f.first.substr(0, 11) == carried)
                name = f.first;
    if (offset == 0)
        ++counts[name].firstBlocks;
    Bytes bytes;
    FileFault fault;
    if (!bytesFor(name, true, bytes, fault) || fault.kind == FileFault::REFUSE_CODE ||
        fault.kind == FileFault::REFUSE || fault.kind == FileFault::REFUSE_BARE) {
        // A missing file and a refusal look alike: status 2, length 0 and one byte after the head,
        // which is the low byte of the fault's code for REFUSE_CODE and 2 otherwise.
        Bytes reply = blockHead(data, 2, 0);
        reply.push_back(static_cast<uint8_t>(fault.kind == FileFault::REFUSE_CODE ? fault.code : 2));
        out.send(framed(reply), pauseMs);
        return;
    }
    bool middle = offset > 0;
    switch (fault.kind) {
    case FileFault::BAD_FIRST: out.send(framed(blockHead(data, 7, 0)), pauseMs); return;
    case FileFault::STRAY_CONT: {
        // A whole frame already, with length 5 and the continuation mark but no first frame before
        // it, so it does not go through framed.
        Bytes stray = {5, 0xFF, 1, 2, 3, 4, 5};
        out.send(stray, pauseMs);
        return;
    }
    case FileFault::CLOSE_MIDDLE:
        if (middle) {
            out.close();
            return;
        }
        break;
    case FileFault::SILENT_MIDDLE:
        if (middle) {
            silenced = true;
            return;
        }
        break;
    default: break;
    }
    size_t block = 0;
    Bytes payload;
    if (fault.kind == FileFault::ENDLESS) {
        block = BLOCK_MAX;
        payload.assign(block, 0x41);
    } else {
        // The request brings its own offset, so no handle is kept between blocks. An offset at or
        // past the end gives a block of length 0 with status 1.
        size_t at = std::min<size_t>(offset, bytes.size());
        block = std::min(BLOCK_MAX, bytes.size() - at);
        // Smaller blocks for the middle faults, so that the file has one.
        if ((fault.kind == FileFault::CLOSE_MIDDLE || fault.kind == FileFault::SILENT_MIDDLE) &&
            block > bytes.size() / 2 + 1)
            block = bytes.size() / 2 + 1;
        payload.assign(bytes.begin() + at, bytes.begin() + at + block);
    }
    Bytes reply = blockHead(data, 1, block);
    reply.insert(reply.end(), payload.begin(), payload.end());
    // The head was built with the shorter length, so 9 bytes follow that it does not announce.
    if (fault.kind == FileFault::LONG_BLOCK && block > 0)
        reply.insert(reply.end(), 9, 0x42);
    out.send(framed(reply), pauseMs);
}

} // namespace peer
