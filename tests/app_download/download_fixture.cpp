/*
 * Gives the download tests a folder of their own on disk and gzip bytes built by hand. The
 * constructor settles the folder's path, which the file helpers then put before each name. The
 * gzip bytes are joined in the order the format demands: header, optional fields, raw deflate
 * data, CRC-32 and length of the content, then the caller's tail.
 */
#include "tests/app_download/download_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    std::error_code ignored;
    for (int attempt = 0; attempt < 100 && root.empty(); ++attempt) {
        fs::path candidate = fs::temp_directory_path(ignored) / ("zv-download-" + std::to_string(random()));
        // False when the name is already taken, so the loop draws another number and never adopts,
        // or later deletes, a folder of another run.
        if (fs::create_directory(candidate, ignored))
            root = candidate.string();
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!root.empty())
        fs::remove_all(root, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(root + "/" + name, std::ios::binary);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const
{
    std::ifstream in(root + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchFolder::exists(const std::string& name) const
{
    std::error_code ignored;
    // Looks at the entry itself, so a link with no target still counts as existing.
    return fs::exists(fs::symlink_status(root + "/" + name, ignored));
}

Bytes gzipOf(const std::string& content, unsigned flags, const Bytes& tail)
{
    Bytes out = {0x1F, 0x8B, 8, static_cast<unsigned char>(flags), 1, 2, 3, 4, 0, 3};
    if (flags & GZ_EXTRA) {
        Bytes extra = {'Z', 'V', 3, 0, 'a', 'b', 'c'};
        // The length, 7 here, takes two bytes, low one first; the 0 below is the high byte.
        out.push_back(static_cast<unsigned char>(extra.size()));
        out.push_back(0);
        out.insert(out.end(), extra.begin(), extra.end());
    }
    if (flags & GZ_NAME) {
        // sizeof includes the terminating zero, which ends this field in the header.
        const char name[] = "quenlib.jg";
        out.insert(out.end(), name, name + sizeof name);
    }
    if (flags & GZ_COMMENT) {
        const char comment[] = "a comment";
        out.insert(out.end(), comment, comment + sizeof comment);
    }
    if (flags & GZ_HCRC) {
        // Covers the header bytes written so far, so this field must stay the last; only the low
        // 16 bits are stored.
        uLong crc = crc32(0, out.data(), static_cast<uInt>(out.size()));
        out.push_back(static_cast<unsigned char>(crc));
        out.push_back(static_cast<unsigned char>(crc >> 8));
    }
    z_stream z = {};
    // Negative window bits give bare deflate data, as the header and trailer are written by hand.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so a single deflate call can finish.
    Bytes deflated(deflateBound(&z, content.size()) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    deflate(&z, Z_FINISH);
    deflated.resize(z.total_out);
    deflateEnd(&z);
    out.insert(out.end(), deflated.begin(), deflated.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(content.size() >> (8 * i)));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}
