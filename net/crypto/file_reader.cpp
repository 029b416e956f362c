/*
 * One fread fetches the whole item, then any cipher decrypts it in place; zero length answers
 * false.
 */
#include "net/crypto/file_reader.h"
#include "net/crypto/rc4.h"

bool FileReader::read(void* buffer, uint32_t length)
{
    if (fread(buffer, length, 1, file) != 1)
        return false;
    if (cipher != nullptr)
        cipher->crypt((const unsigned char*)buffer, (unsigned char*)buffer, length);
    return true;
}
