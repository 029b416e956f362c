/*
 * Runs a record's field packers in the order they were added and finds single ones by tag. Each
 * list entry holds its own reference, taken when it is added and given back by the destructor.
 * Values are set and read by tag through the unpack list, which has every field, so fields that
 * are never packed can be reached too.
 */
#include "api/packer/packer.h"

Packer::~Packer()
{
    // A field joined through add was counted once per list, so both loops must release it.
    for (uint32_t i = 0; i < packList.size(); ++i)
        packList[i].field->release();
    for (uint32_t i = 0; i < unpackList.size(); ++i)
        unpackList[i].field->release();
}

void Packer::add(IField* field, unsigned int tag)
{
    field->addRef();
    packList.add(Entry{tag, field});
    addUnpackOnly(field, tag);
}

void Packer::addUnpackOnly(IField* field, unsigned int tag)
{
    field->addRef();
    unpackList.add(Entry{tag, field});
}

void Packer::unpack(const nv::message& msg, void* object)
{
    for (uint32_t i = 0; i < unpackList.size(); ++i)
        unpackList[i].field->unpack(msg, object);
}

void Packer::pack(nv::message& msg, const void* object)
{
    for (uint32_t i = 0; i < packList.size(); ++i)
        packList[i].field->pack(msg, object);
}

IField* Packer::find(const vector<Entry>& list, unsigned int tag)
{
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i].tag == tag)
            return list[i].field;
    return nullptr;
}

bool Packer::setValue(unsigned int tag, void* object, const void* value)
{
    IField* field = find(unpackList, tag);
    if (!field)
        return false;
    field->set(object, value);
    return true;
}

bool Packer::getValue(unsigned int tag, const void* object, void* value)
{
    IField* field = find(unpackList, tag);
    if (!field)
        return false;
    field->get(object, value);
    return true;
}

bool Packer::hasUnpackField(unsigned int tag) { return find(unpackList, tag) != nullptr; }

bool Packer::hasPackField(unsigned int tag) { return find(packList, tag) != nullptr; }

IPacker* createPacker() { return new Packer(); }
