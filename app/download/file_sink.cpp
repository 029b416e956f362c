#include "app/download/file_sink.h"

#include <string.h>
#include <zlib.h>

const char SINK_TOO_LARGE[] = "file too large";

namespace {

const char WRITE_FAILED[] = "could not write to disk";
const char CORRUPTED[] = "corrupted gzip";

uint32_t loadLittleEndian(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

string MemorySink::write(const unsigned char* data, uint32_t length)
{
    if (length > SINK_MEMORY_LIMIT - bytes.size())
        return string(SINK_TOO_LARGE);
    // Growing by doubling keeps many small pieces from copying the whole
    // text again for each.
    uint32_t needed = bytes.size() + length;
    if (needed > bytes.capacity()) {
        uint32_t doubled = bytes.capacity() < SINK_MEMORY_LIMIT / 2 ? 2 * bytes.capacity() : SINK_MEMORY_LIMIT;
        bytes.reserve(needed > doubled ? needed : doubled);
    }
    bytes.append(data, length);
    return string();
}

FileSink::FileSink() : file(nullptr), count(0) {}

FileSink::~FileSink()
{
    if (file)
        fclose(file);
}

bool FileSink::open(const string& path)
{
    if (file)
        fclose(file);
    // Replaces what was there: a partly written old copy must not survive.
    file = fopen(path.c_str(), "wb");
    count = 0;
    return file != nullptr;
}

string FileSink::write(const unsigned char* data, uint32_t length)
{
    if (length == 0) {
        if (file && fclose(file) != 0) {
            file = nullptr;
            return string(WRITE_FAILED);
        }
        file = nullptr;
        return string();
    }
    if (length > SINK_FILE_LIMIT - count)
        return string(SINK_TOO_LARGE);
    if (!file || fwrite(data, 1, length, file) != length)
        return string(WRITE_FAILED);
    count += length;
    return string();
}

GzipFileSink::GzipFileSink()
    : file(nullptr), stream(nullptr), count(0), written(0), crc(0), trailer(), trailerHave(0), phase(HEADER)
{
}

GzipFileSink::~GzipFileSink()
{
    if (stream) {
        inflateEnd(static_cast<z_stream*>(stream));
        delete static_cast<z_stream*>(stream);
    }
    closeFile();
}

void GzipFileSink::closeFile()
{
    if (file)
        fclose(file);
    file = nullptr;
}

bool GzipFileSink::open(const string& path)
{
    closeFile();
    file = fopen(path.c_str(), "wb");
    return file != nullptr;
}

string GzipFileSink::failWith(const char* text)
{
    phase = OVER;
    closeFile();
    return string(text);
}

// RFC 1952: ID1 ID2 CM FLG MTIME(4) XFL OS, then FEXTRA (2-byte length and
// that many bytes), FNAME and FCOMMENT (each up to a NUL) and FHCRC (2 bytes)
// as the flags say. Every read stays below length.
uint32_t GzipFileSink::headerLength(const unsigned char* data, uint32_t length)
{
    enum { FHCRC = 2, FEXTRA = 4, FNAME = 8, FCOMMENT = 16 };
    if (length < 10 || data[0] != 0x1F || data[1] != 0x8B)
        return 0;
    uint32_t flags = data[3];
    uint32_t at = 10;
    if (flags & FEXTRA) {
        if (length - at < 2)
            return 0;
        uint32_t extra = data[at] | (uint32_t(data[at + 1]) << 8);
        at += 2;
        if (length - at < extra)
            return 0;
        at += extra;
    }
    static const uint32_t textFields[2] = {FNAME, FCOMMENT};
    for (uint32_t flag : textFields) {
        if (!(flags & flag))
            continue;
        const void* nul = memchr(data + at, 0, length - at);
        if (!nul)
            return 0;
        at = static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - data) + 1;
    }
    if (flags & FHCRC) {
        if (length - at < 2)
            return 0;
        at += 2;
    }
    return at;
}

// The end of the data. A deflate stream that never ended is a cut file, not a
// whole one. A trailer cut short is not checked: only whole trailers are.
string GzipFileSink::end()
{
    bool cut = phase == INFLATING;
    phase = OVER;
    if (file) {
        int closed = fclose(file);
        file = nullptr;
        if (closed != 0)
            return string(WRITE_FAILED);
    }
    return cut ? string(CORRUPTED) : string();
}

string GzipFileSink::write(const unsigned char* data, uint32_t length)
{
    if (length == 0)
        return end();
    if (phase == OVER)
        return string();
    uint32_t taken = length;
    if (phase == HEADER) {
        uint32_t start = headerLength(data, length);
        if (start == 0)
            return string("bad file format");
        z_stream* z = new z_stream;
        memset(z, 0, sizeof *z);
        if (inflateInit2(z, -15) != Z_OK) {
            delete z;
            return string("decompressor failed");
        }
        stream = z;
        phase = INFLATING;
        data += start;
        length -= start;
    }
    string error;
    if (phase == INFLATING)
        error = inflateInput(data, length);
    if (error.empty() && phase == TRAILER)
        error = takeTrailer(data, length);
    if (!error.empty())
        return error;
    count += taken;
    return string();
}

// zlib's inflate returns when the input is used up or the output buffer is
// full; a full buffer may leave output inside zlib even with no input left,
// so it is asked again until it stops short of a full buffer.
string GzipFileSink::inflateInput(const unsigned char*& data, uint32_t& length)
{
    z_stream* z = static_cast<z_stream*>(stream);
    z->next_in = const_cast<unsigned char*>(data);
    z->avail_in = length;
    unsigned char out[OUTPUT_PIECE];
    for (;;) {
        z->next_out = out;
        z->avail_out = sizeof out;
        int result = inflate(z, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR && z->avail_in == 0)
            break; // nothing held back: the next bytes go on
        if (result != Z_OK && result != Z_STREAM_END)
            return failWith(CORRUPTED);
        uint32_t produced = static_cast<uint32_t>(sizeof out - z->avail_out);
        if (produced > SINK_FILE_LIMIT - written)
            return failWith(SINK_TOO_LARGE);
        if (produced && (!file || fwrite(out, 1, produced, file) != produced))
            return failWith(WRITE_FAILED);
        crc = static_cast<uint32_t>(crc32(crc, out, produced));
        written += produced;
        if (result == Z_STREAM_END) {
            phase = TRAILER;
            break;
        }
        if (z->avail_out != 0) {
            if (z->avail_in != 0)
                return failWith(CORRUPTED); // neither input used up nor output full
            break;
        }
    }
    data = z->next_in;
    length = z->avail_in;
    z->next_in = nullptr;
    return string();
}

// RFC 1952: CRC32 then ISIZE (the length modulo 2^32), both little-endian.
// Anything after them is not the file's.
string GzipFileSink::takeTrailer(const unsigned char* data, uint32_t length)
{
    uint32_t n = length < sizeof trailer - trailerHave ? length : uint32_t(sizeof trailer) - trailerHave;
    memcpy(trailer + trailerHave, data, n);
    trailerHave += n;
    if (trailerHave < sizeof trailer)
        return string();
    phase = OVER;
    if (loadLittleEndian(trailer) != crc || loadLittleEndian(trailer + 4) != written)
        return failWith(CORRUPTED);
    return string();
}
