#pragma once
// Where the PNG reader's bytes come from: an open file or a bounded block of
// memory. Both answer false rather than deliver fewer bytes than asked for.
#include <stdint.h>
#include <stdio.h>

class PngInput {
public:
    virtual ~PngInput() {}
    // Fills exactly n bytes, or answers false.
    [[nodiscard]] virtual bool read(void* buffer, uint32_t n) = 0;
    // Steps over n bytes; stepping past the end is noticed by the next read.
    virtual void skip(uint32_t n) = 0;
};

class FilePngInput : public PngInput {
public:
    explicit FilePngInput(FILE* file) : file(file) {}
    bool read(void* buffer, uint32_t n) override;
    void skip(uint32_t n) override;

private:
    FILE* file;
};

class MemoryPngInput : public PngInput {
public:
    MemoryPngInput(const unsigned char* data, uint32_t length) : data(data), left(length) {}
    bool read(void* buffer, uint32_t n) override;
    void skip(uint32_t n) override;

private:
    const unsigned char* data;
    uint32_t left;
};
