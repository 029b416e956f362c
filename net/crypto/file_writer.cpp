#include "net/crypto/file_writer.h"
#include "net/crypto/rc4.h"
#include "net/crypto/wipe.h"

bool FileWriter::write(const void* data, uint32_t length)
{
    if (cipher == nullptr)
        return fwrite(data, length, 1, file) == 1;
    if (length == 0)
        return false;
    // The caller's bytes stay as they are: encrypt a copy, a bounded piece at
    // a time, so that a large write cannot exhaust the stack.
    unsigned char piece[4096];
    const unsigned char* p = (const unsigned char*)data;
    bool written = true;
    while (length != 0) {
        uint32_t n = length < sizeof piece ? length : (uint32_t)sizeof piece;
        cipher->crypt(p, piece, n);
        if (fwrite(piece, n, 1, file) != 1) {
            written = false;
            break;
        }
        p += n;
        length -= n;
    }
    wipe(piece, sizeof piece);
    return written;
}
