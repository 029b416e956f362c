#include "views/cenum.h"

#include "views/enum_adapters.h"

#include <string.h>

IEnum* CEnum::getEnum()
{
    if (!made) {
        cached = create();
        made = true;
    }
    return cached;
}

IEnum* CEnum::getEnumFor(IObject*, IObjectViews*) { return getEnum(); }

namespace {

char* copyText(const char* text)
{
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

class NameListEnum : public CEnum {
public:
    explicit NameListEnum(const char* const* names)
    {
        uint32_t n = 0;
        while (names[n])
            ++n;
        texts = new char*[n + 1];
        for (uint32_t i = 0; i < n; ++i)
            texts[i] = copyText(names[i]);
        texts[n] = nullptr;
    }
    ~NameListEnum() override
    {
        for (uint32_t i = 0; texts[i]; ++i)
            delete[] texts[i];
        delete[] texts;
    }
    // The toolkit's enumeration views the copies, which live as long as this
    // descriptor.
    IEnum* create() override { return ::createEnum(const_cast<const char**>(texts)); }

private:
    char** texts;
};

class PairListEnum : public CEnum {
public:
    explicit PairListEnum(const MapEntry* source)
    {
        uint32_t n = 0;
        while (source[n].name)
            ++n;
        entries = new MapEntry[n + 1];
        for (uint32_t i = 0; i < n; ++i) {
            entries[i].value = source[i].value;
            entries[i].name = copyText(source[i].name);
        }
        entries[n].value = 0;
        entries[n].name = nullptr;
    }
    ~PairListEnum() override
    {
        for (uint32_t i = 0; entries[i].name; ++i)
            delete[] entries[i].name;
        delete[] entries;
    }
    IEnum* create() override { return ::createEnum(entries); }

private:
    MapEntry* entries;
};

class DefaultEntryEnum : public CEnum {
public:
    explicit DefaultEntryEnum(const defenum& d) : values(d.values), defid(d.defid), defname(d.defname) {}
    ~DefaultEntryEnum() override
    {
        delete values;
        delete[] defname;
    }
    IEnum* create() override { return wrap(values ? values->getEnum() : nullptr); }
    IEnum* getEnumFor(IObject* object, IObjectViews* form) override
    {
        return wrap(values ? values->getEnumFor(object, form) : nullptr);
    }

private:
    IEnum* wrap(IEnum* inner) { return createDefaultEnum(inner, defid, defname); }
    CEnum* values;
    unsigned int defid;
    char* defname;
};

class PairEnum : public CEnum {
public:
    PairEnum(CEnum* a, CEnum* b) : first(a), second(b) {}
    ~PairEnum() override
    {
        delete first;
        delete second;
    }
    IEnum* create() override
    {
        return joinEnums(first ? first->getEnum() : nullptr, second ? second->getEnum() : nullptr);
    }

private:
    CEnum* first;
    CEnum* second;
};

} // namespace

CEnum* cenum(const char* const* names) { return new NameListEnum(names); }

CEnum* cenum(const MapEntry* entries) { return new PairListEnum(entries); }

CEnum* cenum(const defenum& d) { return new DefaultEntryEnum(d); }

CEnum* cenum(CEnum* first, CEnum* second) { return new PairEnum(first, second); }

unsigned int* path(unsigned int a) { return new unsigned int[2]{a, 0xFFFFFFFFu}; }

unsigned int* path(unsigned int a, unsigned int b) { return new unsigned int[3]{a, b, 0xFFFFFFFFu}; }

unsigned int* path(unsigned int a, unsigned int b, unsigned int c, unsigned int d)
{
    return new unsigned int[5]{a, b, c, d, 0xFFFFFFFFu};
}

unsigned int* copyU32List(const unsigned int* list)
{
    uint32_t n = 0;
    while (list[n] != 0xFFFFFFFFu)
        ++n;
    unsigned int* copy = new unsigned int[n + 1];
    memcpy(copy, list, (n + 1) * sizeof *copy);
    return copy;
}
