#pragma once
// One convertor per set of parameters for the kinds that keep nothing but
// their parameters: every slot that asks for the same ones shares it. A
// form makes one per field, and a status tick over many forms of their own
// types read each from a block of its own, none of which stayed cached.
#include <stdint.h>
#include <string.h>

#include "foundation/base.h"
#include "foundation/vector.h"
#include "views/convertor.h"

// Params: a plain struct without padding, compared byte by byte.
template <class Params> class SharedConvertors {
public:
    // The convertor of these parameters, made by make on the first ask.
    // Past the bound new parameters get a convertor of their own.
    template <class Make> IConvertor* get(const Params& params, Make make)
    {
        for (uint32_t i = 0; i < entries.size(); ++i)
            if (memcmp(&entries[i].params, &params, sizeof(Params)) == 0)
                return entries[i].convertor.get();
        IConvertor* made = make();
        if (entries.size() < MOST)
            entries.add(Entry{params, Reference<IConvertor>(made)});
        return made;
    }

private:
    static const uint32_t MOST = 64;
    struct Entry {
        Params params;
        Reference<IConvertor> convertor;
    };
    vector<Entry> entries;
};
