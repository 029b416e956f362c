#pragma once
// Where a fetched file goes: kept in memory, written to a file, or inflated
// from gzip into a file. A write of length 0 marks the end of the data.
#include <stdint.h>
#include <stdio.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class IFileSink : public virtual IBase {
public:
    virtual ~IFileSink() {}
    // Takes the bytes; answers an error text, empty on success.
    virtual string write(const unsigned char* data, uint32_t length) = 0;
    // The bytes taken so far (for the gzip sink: compressed bytes).
    virtual uint32_t received() = 0;
    virtual bool open(const string& path) = 0;
};

// The largest file a sink takes: a device that sends without end, or a
// stream that inflates without bound, stops here with SINK_TOO_LARGE.
static const uint32_t SINK_FILE_LIMIT = 256u << 20;
// The largest text kept in memory (the list, a skin).
static const uint32_t SINK_MEMORY_LIMIT = 16u << 20;
extern const char SINK_TOO_LARGE[];

class MemorySink : public IFileSink {
public:
    string write(const unsigned char* data, uint32_t length) override;
    uint32_t received() override { return bytes.size(); }
    bool open(const string&) override { return false; }
    const vector<unsigned char>& data() const { return bytes; }

private:
    vector<unsigned char> bytes;
};

class FileSink : public IFileSink {
public:
    FileSink();
    ~FileSink() override;
    string write(const unsigned char* data, uint32_t length) override;
    uint32_t received() override { return count; }
    bool open(const string& path) override;

private:
    FILE* file;
    uint32_t count;
};

// Inflates an RFC 1952 stream into a file as the pieces arrive.
// Keeps: the header is read only within the bytes of the first write; the
// inflater never gets more than the write's bytes; zlib is asked again while
// it fills its whole output buffer, so the file never depends on how the
// input is cut; nothing after the end of the stream reaches the file but the
// 8 trailer bytes, which are checked against the CRC-32 and length of what
// was written once all of them have arrived; the file never grows past
// SINK_FILE_LIMIT; after a failure the file is closed and nothing more is
// written to it.
class GzipFileSink : public IFileSink {
public:
    GzipFileSink();
    ~GzipFileSink() override;
    string write(const unsigned char* data, uint32_t length) override;
    uint32_t received() override { return count; }
    bool open(const string& path) override;

    // The bytes of the inflater's output buffer.
    static const uint32_t OUTPUT_PIECE = 8192;

private:
    enum Phase : uint8_t { HEADER, INFLATING, TRAILER, OVER };

    void closeFile();
    string end();
    string failWith(const char* text);
    // Inflates the bytes; on return they are the bytes after the stream's end
    // (none while the stream goes on).
    string inflateInput(const unsigned char*& data, uint32_t& length);
    string takeTrailer(const unsigned char* data, uint32_t length);
    // The offset of the deflate data after the header, or 0 when the bytes do
    // not hold a whole gzip header.
    static uint32_t headerLength(const unsigned char* data, uint32_t length);

    FILE* file;
    void* stream; // the inflater (a z_stream), made on the first data
    uint32_t count;
    uint32_t written;
    uint32_t crc; // CRC-32 of the bytes written
    unsigned char trailer[8];
    uint32_t trailerHave;
    Phase phase;
};
