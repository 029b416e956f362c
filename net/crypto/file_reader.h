#pragma once
#include <stdint.h>
#include <stdio.h>

class Rc4;

// Reads whole items from a C stream, decrypting them when a cipher is
// attached. Neither the stream nor the cipher is owned.
class FileReader {
public:
    FileReader(FILE* file, Rc4* cipher = nullptr) : file(file), cipher(cipher) {}
    // Answers true when exactly length bytes were read; a short read leaves
    // the cipher where it was.
    [[nodiscard]] bool read(void* buffer, uint32_t length);

    FILE* file;
    Rc4* cipher;
};
