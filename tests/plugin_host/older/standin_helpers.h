#pragma once
// What the older stand-in's sources share: texts of the older interface as
// std::string, counted references taken and let go when not null, and a
// text copied into a caller's buffer as the older getters do (cut to the
// capacity, terminated, the whole length returned).
#include <string.h>

#include <string>

#include "plugins/host_older/older_base.h"
#include "plugins/host_older/older_objects.h"

WAVOR2_BEGIN

inline std::string text(const string& s) { return std::string(s.c_str(), s.length()); }

inline std::string nameOf(IObject* object)
{
    if (!object)
        return "null";
    string name = object->getName();
    return std::string(name.c_str(), name.length());
}

template <class T> T* held(T* object)
{
    if (object)
        object->acquire();
    return object;
}

template <class T> void let(T* object)
{
    if (object)
        object->release();
}

inline unsigned int copyText(const std::string& t, char* out, unsigned int capacity)
{
    if (out && capacity) {
        size_t n = t.size() < capacity - 1 ? t.size() : capacity - 1;
        memcpy(out, t.data(), n);
        out[n] = 0;
    }
    return static_cast<unsigned int>(t.size());
}

WAVOR2_END
