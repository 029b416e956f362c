#pragma once
// The general-purpose packer of records built in code: two lists of
// {tag, field} in insertion order, one for unpacking (every field) and one for
// packing (fields added with add).
#include "api/packer/ipacker.h"
#include "foundation/vector.h"

class Packer : public IPacker {
public:
    Packer() {}
    ~Packer() override;

    void add(IField* field, unsigned int tag) override;
    void addUnpackOnly(IField* field, unsigned int tag) override;
    void unpack(const nv::message& msg, void* object) override;
    void pack(nv::message& msg, const void* object) override;
    bool setValue(unsigned int tag, void* object, const void* value) override;
    bool getValue(unsigned int tag, const void* object, void* value) override;
    bool hasUnpackField(unsigned int tag) override;
    bool hasPackField(unsigned int tag) override;

private:
    struct Entry {
        unsigned int tag;
        IField* field; // counted
    };
    static IField* find(const vector<Entry>& list, unsigned int tag);

    vector<Entry> unpackList;
    vector<Entry> packList;
};

IPacker* createPacker();
