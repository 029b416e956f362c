#include "app/download/file_sink.h"

#include <string.h>
#include <zlib.h>

const char SINK_TOO_LARGE[] = "file too large";

namespace {

const char WRITE_FAILED[] = "could not write to disk";

} // namespace

string MemorySink::write(const unsigned char* data, uint32_t length)
{
    if (length > SINK_MEMORY_LIMIT - bytes.size())
        return string(SINK_TOO_LARGE);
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

GzipFileSink::GzipFileSink() : file(nullptr), stream(nullptr), count(0), written(0), ended(false) {}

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

string GzipFileSink::write(const unsigned char* data, uint32_t length)
{
    if (length == 0) {
        closeFile();
        return string();
    }
    if (ended)
        return string();
    uint32_t start = 0;
    if (!stream) {
        start = headerLength(data, length);
        if (start == 0)
            return string("bad file format");
        z_stream* z = new z_stream;
        memset(z, 0, sizeof *z);
        if (inflateInit2(z, -15) != Z_OK) {
            delete z;
            return string("decompressor failed");
        }
        stream = z;
    }
    z_stream* z = static_cast<z_stream*>(stream);
    z->next_in = const_cast<unsigned char*>(data + start);
    z->avail_in = length - start;
    unsigned char out[8192];
    while (z->avail_in > 0) {
        z->next_out = out;
        z->avail_out = sizeof out;
        uint32_t before = z->avail_in;
        int result = inflate(z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            ended = true;
            return string("corrupted gzip");
        }
        uint32_t produced = static_cast<uint32_t>(sizeof out - z->avail_out);
        if (produced > SINK_FILE_LIMIT - written) {
            ended = true;
            return string(SINK_TOO_LARGE);
        }
        if (produced && (!file || fwrite(out, 1, produced, file) != produced)) {
            ended = true;
            return string(WRITE_FAILED);
        }
        written += produced;
        if (result == Z_STREAM_END) {
            // The trailer and anything after it are not the file's.
            ended = true;
            break;
        }
        if (produced == 0 && z->avail_in == before) {
            // Neither input taken nor output made: stop rather than spin.
            ended = true;
            return string("corrupted gzip");
        }
    }
    count += length;
    return string();
}
