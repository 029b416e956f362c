#pragma once
// The older host's convertor: how a view shows and edits one member of an
// object as text. A convertor is made over its member and is handed the
// whole object; it reaches the value through the member. The operations
// after the counted base, in the host's order: format, parse, validate,
// is-set, reset, the convertor's name (its category text), one whose role
// is the host's and that this generation's convertors answer with 0, and
// compare. This generation has no tooltip and no category operations.
#include "plugins/host_older/older_base.h"
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_packer.h"
#include "plugins/wavor2/support/string.h"

WAVOR2_BEGIN

class IConvertor : public IBase {
public:
    // The value's text.
    virtual string format(const void* object) = 0;
    // Stores the text's value; false when the text has none (what the
    // value holds then is the convertor's to say).
    virtual bool parse(const string& text, void* object) = 0;
    // Whether parse would take the text; the object is not touched.
    virtual bool validate(const string& text) = 0;
    // Whether the value differs from "not set" (the view's empty state).
    virtual bool isSet(const void* object) = 0;
    // The value "not set" stands for.
    virtual void reset(void* object) = 0;
    virtual const char* name() = 0;
    virtual int reserved() { return 0; }
    // True when the first value sorts before the second.
    virtual bool compare(const void*, const void*) { return false; }
};

// The counting every convertor of the plug-in shares.
class CountedConvertor : public IConvertor {
public:
    explicit CountedConvertor(const member& value) : value(value), refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }

protected:
    template <class T> T& at(void* object) const
    {
        return *reinterpret_cast<T*>(static_cast<char*>(object) + value.offset);
    }
    template <class T> const T& at(const void* object) const
    {
        return *reinterpret_cast<const T*>(static_cast<const char*>(object) + value.offset);
    }

private:
    member value;
    int refcnt;
};

// A u32 at the object's start by its name in the enumeration (the number
// when unnamed); set when the enumeration names it.
QUENLIB_OLDER_API IConvertor* enumConvertor(IEnum* names);
// A u32 count of bytes at the object's start: below 5000 "%u B", below
// 5000000 "%.1f KiB", else "%.1f MiB"; shown only.
QUENLIB_OLDER_API IConvertor* bytesConvertor();
// A u32 at the object's start in decimal; set when not 0. Shown only.
QUENLIB_OLDER_API IConvertor* numberConvertor();
// A u32 at the object's start in decimal, 0 included; shown only.
QUENLIB_OLDER_API IConvertor* decimalConvertor();
// The same for a u64.
QUENLIB_OLDER_API IConvertor* bigDecimalConvertor();
// A u64 count of bytes, as bytesConvertor shows a u32.
QUENLIB_OLDER_API IConvertor* bigBytesConvertor();
// A u32 bit rate at the object's start: "%ubps" below 1000, "%.1fkbps"
// below 1000000, else "%.1fMbps"; 0 (no rate) shows empty and is not set.
// Shown only.
QUENLIB_OLDER_API IConvertor* bitrateConvertor();
// Two values, each shown by its convertor handed the object from its
// member on, joined by the separator ("11Mbps/54Mbps"); a side that is not
// set is left out with the separator, and with neither set the pair is
// not set.
QUENLIB_OLDER_API IConvertor* optDoubleConvertor(const member& first, IConvertor* firstConvertor, const member& second,
                                                 IConvertor* secondConvertor, char separator);

WAVOR2_END
