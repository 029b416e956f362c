#pragma once
// A settings message: an ordered map from text keys to byte-string values,
// the unit in which windows keep their state between runs.
#include <stdio.h>

#include "foundation/base.h"
#include "foundation/stream.h"
#include "foundation/string.h"

class IMessage : public virtual IBase {
public:
    // Inserts unless the key is present (an existing value stays).
    virtual void add(const string& key, const string& value) = 0;
    virtual string* get(const string& key) = 0;
    virtual void remove(const string& key) = 0;
    // Replaces the value of an existing key, else inserts.
    virtual void set(const string& key, const string& value) = 0;
    // Buffer form: per record keyLen (1), key, value length (2, big-endian),
    // value. Answers the bytes written or 0xFFFFFFFF when they do not fit.
    virtual unsigned int pack(unsigned char* buffer, unsigned int capacity) = 0;
    // Answers true when the buffer ended exactly after a record.
    [[nodiscard]] virtual bool unpack(const unsigned char* buffer, unsigned int length) = 0;
    // File form: records {len (2, little-endian), keyLen (1), key, value} in
    // key order, then a zero len. Answers the bytes written, 0 on an error.
    virtual unsigned int write(FILE* file) = 0;
    // Reads one message in file form, adding its records; answers the bytes
    // consumed.
    virtual unsigned int read(FILE* file) = 0;
    virtual void dump(ostream& out) = 0;
    virtual unsigned int count() = 0;
};

IMessage* createMessage();
