#pragma once
#include <stdint.h>
#include <stdio.h>

class Rc4;

// Writes whole items to a C stream, encrypting them when a cipher is attached.
// Neither the stream nor the cipher is owned.
class FileWriter {
public:
    FileWriter(FILE* file, Rc4* cipher = nullptr) : file(file), cipher(cipher) {}
    // Answers true when all length bytes were written. An empty write writes
    // nothing and answers false, so callers skip empty pieces.
    bool write(const void* data, uint32_t length);

    FILE* file;
    Rc4* cipher;
};
