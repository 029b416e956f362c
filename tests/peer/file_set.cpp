/*
 * Keeps named files in memory and answers a client's requests for them as plain bytes, as a gzip
 * form or as one list text. Files enter through put, which readFolder and generate also use, so
 * each gets its crc there. A request goes through lookup, which builds gzip forms on demand and
 * keeps them in a cache that can change even on a const set. The cache is checked against the
 * switches but not against the content, so content must change through put, which drops the old
 * form.
 */
#include "tests/peer/file_set.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>

namespace peer {

namespace {

bool endsWithPng(const std::string& name)
{
    // A name of exactly four characters, ".png", still counts as a sheet; anything shorter cannot
    // hold the ending.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    // The comparison ignores case, so "A.PNG" is a sheet too. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char& c : tail)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

} // namespace

uint32_t crcOf(const Bytes& content)
{
    return static_cast<uint32_t>(crc32(0, content.data(), static_cast<uInt>(content.size())));
}

void FileSet::put(const std::string& name, const Bytes& content, const std::string& version)
{
    ServedFile& f = files[name];
    // Without this the next ".gz" request with the same switches would get the old content.
    gzipForms.erase(name);
    f.content = content;
    f.version = version;
    f.crc = crcOf(content);
}

// Changes only what the list announces, so a test can make the crc disagree with the bytes. The
// gzip trailer still carries the crc of the content, and a later put of the name computes the
// listed one afresh.
bool FileSet::setCrc(const std::string& name, uint32_t crc)
{
    auto f = files.find(name);
    if (f == files.end())
        return false;
    f->second.crc = crc;
    return true;
}

bool FileSet::setVersion(const std::string& name, const std::string& version)
{
    auto f = files.find(name);
    if (f == files.end())
        return false;
    f->second.version = version;
    return true;
}

// Adds to the files already in the set; a file of the same name is replaced and its version goes
// back to "1". Subfolders are not entered.
bool FileSet::readFolder(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        std::string path = folder + "/" + e->d_name;
        struct stat s;
        // stat follows links, so a link to a regular file is served, while "." and ".." drop out
        // here as folders.
        if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string b = bytes.str();
        put(e->d_name, Bytes(b.begin(), b.end()));
    }
    closedir(dir);
    return true;
}

namespace {

// Appends one PNG chunk: big-endian length, type, data, crc. The length counts the data alone, so
// a 13-byte header gives 0 0 0 13 and adds 25 bytes in all.
void chunk(Bytes& out, const char* type, const Bytes& data)
{
    const uint32_t n = static_cast<uint32_t>(data.size());
    const uint8_t length[4] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    out.insert(out.end(), length, length + 4);
    // The crc covers type and data but not the length, so it starts here.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    const uint8_t sum[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                            static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    out.insert(out.end(), sum, sum + 4);
}

// An RGBA sheet of 32 icons of the size in a row, the given number of rows,
// padded with a private ancillary chunk to at least the given byte count.
Bytes iconSheet(uint32_t size, uint32_t rows, size_t bytes, std::mt19937& rng)
{
    const uint32_t width = 32 * size;
    const uint32_t height = rows * size;
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        for (uint32_t x = 0; x < width; ++x) {
            const bool edge = x % size == 0 || y % size == 0 || x % size == size - 1 || y % size == size - 1;
            // Squares get lighter along columns and rows: column 31 in row 7 gives 38 * 5 = 190,
            // 190 % 112 = 78, so grey 206. The remainder keeps the value at 0xEF or below, so it
            // fits a byte.
            const uint8_t grey = edge ? 0x40 : static_cast<uint8_t>(0x80 + ((x / size + y / size) * 5) % 0x70);
            raw.push_back(grey);
            raw.push_back(grey);
            raw.push_back(grey);
            raw.push_back(0xFF);
        }
    }
    // packed goes in as the room available and comes back as the bytes used, so the buffer is cut
    // to it after the call.
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    Bytes data(packed);
    compress2(data.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 9);
    data.resize(packed);

    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Width and height are big-endian; then come 8 bits per channel, colour type 6 (RGBA), and
    // zeros for compression, filter and interlace.
    const Bytes header = {static_cast<uint8_t>(width >> 24),
                          static_cast<uint8_t>(width >> 16),
                          static_cast<uint8_t>(width >> 8),
                          static_cast<uint8_t>(width),
                          static_cast<uint8_t>(height >> 24),
                          static_cast<uint8_t>(height >> 16),
                          static_cast<uint8_t>(height >> 8),
                          static_cast<uint8_t>(height),
                          8,
                          6,
                          0,
                          0,
                          0};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", data);
    // Counts the 12 bytes of framing for the padding chunk and 12 for the end chunk. With 1000
    // bytes so far and 16384 wanted, rest is 1024, the noise 15360, and the sheet ends at exactly
    // 16384.
    const size_t rest = png.size() + 12 + 12;
    if (rest < bytes) {
        Bytes noise;
        while (noise.size() < bytes - rest)
            noise.push_back(static_cast<uint8_t>(rng() % 256));
        chunk(png, "zvPd", noise);
    }
    chunk(png, "IEND", Bytes());
    return png;
}

} // namespace

// Replaces the whole set. The sizes and the noise are drawn from one random stream, so adding,
// removing or reordering a draw changes whatever is made after it. The sheets come last because
// the number of noise bytes depends on how well their pixels compress.
void FileSet::generate(uint32_t seed, size_t count)
{
    std::mt19937 rng(seed);
    clear();
    DescriptorWriter writer(rng, count);
    // The value kinds and form layouts come after the random services of
    // the index, so the random stream (and every other file) stays as it was.
    const std::string first = writer.interfacesService();
    const std::string last = writer.valueKindsService() + ",\n" + writer.formLayoutsService();
    std::string index = writer.file(8 * 1024, first, last);
    put("quenlib.jg", Bytes(index.begin(), index.end()), "7.1");
    for (size_t i = 0; i < count; ++i) {
        // Between 2048 and 61439, drawn before the text is written.
        size_t bytes = 2048 + rng() % (58 * 1024);
        std::string text = writer.file(bytes);
        put("d" + std::to_string(i) + ".jg", Bytes(text.begin(), text.end()), "7.1");
    }
    made = writer.counts();
    tables = writer.tables();
    static const char* const sheets[] = {"icons.png", "icons24.png", "icons32.png"};
    static const uint32_t sizes[] = {16, 24, 32};
    for (size_t s = 0; s < 3; ++s) {
        // A real sheet (32 icons in a row, eight rows of grey squares), padded
        // with a private chunk of noise to the size the set always had.
        size_t bytes = 16 * 1024 * (s + 1);
        Bytes png = iconSheet(sizes[s], 8, bytes, rng);
        put(sheets[s], png, "");
    }
}

// Entries come in name order, since the map is sorted. The size and crc are those of the plain
// content, even for a file fetched as ".gz".
std::string FileSet::listText() const
{
    std::string out;
    for (const auto& f : files) {
        out += "{name:'" + f.first + "'";
        // A file with an empty version, such as a generated sheet, has no version field at all.
        if (!f.second.version.empty())
            out += ",version:'" + f.second.version + "'";
        out += ",size:" + std::to_string(f.second.content.size()) + ",crc:" + std::to_string(f.second.crc) + "},\n";
    }
    return out;
}

size_t FileSet::totalBytes() const
{
    size_t n = 0;
    for (const auto& f : files)
        n += f.second.content.size();
    return n;
}

Bytes gzipBytes(const Bytes& content, const GzipSwitches& gz)
{
    // Each switch sets its gzip flag bit; name and comment together give 24. The fields below must
    // follow in the order the format fixes: extra, name, comment, header crc.
    uint8_t flags = (gz.headerCrc ? 2 : 0) | (gz.extra ? 4 : 0) | (gz.name ? 8 : 0) | (gz.comment ? 16 : 0);
    Bytes out = {0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3};
    if (gz.extra) {
        // One subfield: a two-letter id, its length 2 in little-endian, and two data bytes. The
        // field's own length, 6, goes before it in two bytes.
        Bytes extra = {'Q', 'X', 2, 0, 7, 7};
        out.push_back(static_cast<uint8_t>(extra.size()));
        out.push_back(0);
        out.insert(out.end(), extra.begin(), extra.end());
    }
    if (gz.name) {
        const char name[] = "served.jg";
        // sizeof counts the closing zero, which the format needs to end the name; the comment
        // below works the same way.
        out.insert(out.end(), name, name + sizeof name);
    }
    if (gz.comment) {
        const char comment[] = "from the device peer";
        out.insert(out.end(), comment, comment + sizeof comment);
    }
    // Must stay the last header field, because it covers every byte before it. Only the low 16
    // bits of the crc are stored.
    if (gz.headerCrc) {
        uLong c = crc32(0, out.data(), static_cast<uInt>(out.size()));
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    z_stream z;
    memset(&z, 0, sizeof z);
    // The negative window size asks for raw deflate data, since the header and trailer are written
    // by hand here.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The bound leaves room for the whole output, so a single deflate call with Z_FINISH completes
    // the stream.
    Bytes deflated(deflateBound(&z, content.size()) + 16);
    z.next_in = const_cast<Bytef*>(content.data());
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    deflate(&z, Z_FINISH);
    deflated.resize(z.total_out);
    deflateEnd(&z);
    out.insert(out.end(), deflated.begin(), deflated.end());
    uint32_t c = crcOf(content);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(c >> (8 * i)));
    // The length goes in little-endian: 300 bytes give 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(content.size() >> (8 * i)));
    out.insert(out.end(), gz.trailing, 0x5A);
    return out;
}

// The order decides between names: "list" hides a file of that name, and a stored file whose own
// name ends in ".gz" is served as it is before a compressed form is tried.
bool FileSet::lookup(const std::string& requested, const GzipSwitches& gz, Bytes& out) const
{
    if (requested == "list") {
        std::string text = listText();
        out.assign(text.begin(), text.end());
        return true;
    }
    auto f = files.find(requested);
    if (f != files.end()) {
        out = f->second.content;
        return true;
    }
    if (requested.size() > 3 && requested.compare(requested.size() - 3, 3, ".gz") == 0) {
        std::string base = requested.substr(0, requested.size() - 3);
        f = files.find(base);
        if (f != files.end() && !endsWithPng(base)) {
            out = gzipForm(base, gz);
            return true;
        }
    }
    return false;
}

// The name must be in the set, or at() throws. The reference holds until the name is put again,
// the set is cleared, or the same name is asked for with other switches, because one form per name
// is kept.
const Bytes& FileSet::gzipForm(const std::string& name, const GzipSwitches& gz) const
{
    auto kept = gzipForms.find(name);
    if (kept == gzipForms.end() || !(kept->second.switches == gz)) {
        GzipForm& form = gzipForms[name];
        form.switches = gz;
        form.bytes = gzipBytes(files.at(name).content, gz);
        return form.bytes;
    }
    return kept->second.bytes;
}

// The folder must exist already. It stops at the first file that fails and leaves those written
// before it.
bool FileSet::writeServed(const std::string& folder, const GzipSwitches& gz) const
{
    for (const auto& f : files) {
        const bool compressed = !endsWithPng(f.first);
        const Bytes& bytes = compressed ? gzipForm(f.first, gz) : f.second.content;
        std::ofstream out(folder + "/" + f.first + (compressed ? ".gz" : ""), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.good())
            return false;
    }
    return true;
}

} // namespace peer
