#pragma once
// The device's file services over the file set: the file handler's requests
// at [2, 2] (open, read, close; ".gz" names for the compressed form) and the
// block protocol on channel 2; counters of opens and first-block requests per
// name; faults per file for the tests of the client's download.
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/file_set.h"

namespace peer {

// What a file does wrong, set per name by "filefault NAME KIND [ARG]".
struct FileFault {
    enum Kind {
        NONE,
        REFUSE,        // an error reply with ARG as its text
        REFUSE_BARE,   // an error reply without a text
        REFUSE_CODE,   // channel 2: an error reply with code ARG
        BAD_FIRST,     // channel 2: a first frame that is neither data nor error
        STRAY_CONT,    // channel 2: a continuation frame before any block
        LONG_BLOCK,    // channel 2: a block longer than announced
        EMPTY_READ,    // message reads: an empty read before the end
        ENDLESS,       // the file never ends
        BAD_MAGIC,     // the gzip form begins with other bytes
        BAD_STREAM,    // the gzip form's deflate data is damaged
        CLOSE_MIDDLE,  // the link closes in the middle of the file
        SILENT_MIDDLE, // nothing more is answered in the middle of the file
    };
    Kind kind = NONE;
    std::string text;
    uint32_t code = 0;
};

struct FileCounts {
    uint32_t opens = 0;       // message opens
    uint32_t firstBlocks = 0; // channel-2 requests at offset 0
};

class FileServer {
public:
    // What the server hands back: a reply message, channel-2 bytes already
    // framed, or the end of the link.
    struct Out {
        std::function<void(const nv::message& reply, int delayMs)> reply;
        std::function<void(const Bytes& framed, int delayMs)> send;
        std::function<void()> close;
    };

    FileSet files;
    GzipSwitches gzip;
    int pauseMs = 0; // before each reply, to show progress

    // Sets a file switch ("gzname", "gzcomment", "gzextra", "gzhcrc",
    // "gztrail", "filepause"); false for another key or a bad value.
    bool setSwitch(const std::string& key, const std::string& value);
    bool setFault(const std::string& name, const std::string& kind, const std::string& arg);

    // A request to [2, 2]: answers true when it was one of the file commands.
    bool onRequest(const nv::message& request, const Out& out);
    // One channel-2 request frame.
    void onBlockRequest(const uint8_t* data, size_t length, const Out& out);

    std::map<std::string, FileCounts> counts;

private:
    struct Open {
        std::string name;
        Bytes bytes;
        size_t at = 0;
        uint32_t reads = 0;
    };
    // The bytes for a requested name with the file's faults applied.
    bool bytesFor(const std::string& requested, bool blockProtocol, Bytes& out, FileFault& fault);

    std::map<std::string, FileFault> faults;
    std::map<uint32_t, Open> handles;
    uint32_t nextHandle = 100;
    bool silenced = false;
};

} // namespace peer
