/*
 * Ties a scratch file to an object's lifetime: write and read move whole byte vectors through it,
 * and the destructor deletes it.
 */
#pragma once
// Scratch files in the working directory for the settings tests.
#include <stdio.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

class TempFile {
public:
    // Only the tag tells names apart, so two live objects with one tag share a file.
    explicit TempFile(const char* tag) : name(std::string("persist_test_") + tag + ".tmp") {}
    ~TempFile() { ::remove(name.c_str()); }

    const char* path() const { return name.c_str(); }

    void write(const Bytes& bytes) const
    {
        FILE* f = fopen(name.c_str(), "wb");
        if (!f)
            return;
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }

    Bytes read() const
    {
        Bytes bytes;
        FILE* f = fopen(name.c_str(), "rb");
        if (!f)
            return bytes;
        // An int keeps EOF distinct from the byte 0xFF.
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        fclose(f);
        return bytes;
    }

private:
    std::string name;
};
