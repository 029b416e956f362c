#pragma once
// The launcher, the object providers by name prefix, and the small helpers
// of the older host: numbers packed as 16-bit values and MAC address text.
#include "plugins/host_older/older_entry.h"
#include "plugins/wavor2/support/string.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

// Receives what a provider or a lookup finds (null: nothing).
class IObjectConsumer : public IBase {
public:
    virtual int reserved() { return 0; }
    virtual void consume(IBase* object) = 0;
};

// Gives the object that a saved window names by prefix, name and id.
class IObjectProvider : public IBase {
public:
    virtual int reserved() { return 0; }
    virtual void provide(const char* name, unsigned int id, IObjectConsumer* consumer) = 0;
};

QUENLIB_OLDER_API void addToLauncher(IWindowProducer* producer, const char* label, int order);
QUENLIB_OLDER_API void registerProvider(const char* prefix, IObjectProvider* provider);
// Looks up the object with that id in the table at the packed path and
// hands it (or null) to the consumer.
QUENLIB_OLDER_API void lookupObject(const byte_vector& packedPath, const string& text, unsigned int id,
                                    IObjectConsumer* consumer);

// Each number as two little-endian bytes (the low 16 bits).
QUENLIB_OLDER_API byte_vector packArray16(const vector<unsigned int>& values);
// Each number as one byte (the low 8 bits).
QUENLIB_OLDER_API byte_vector packArray8(const vector<unsigned int>& values);
// The numbers back, replacing `values`: false (and `values` empty) for no
// bytes or, in the 16-bit form, an odd count of bytes.
QUENLIB_OLDER_API bool unpackArray16(const byte_vector& packed, vector<unsigned int>& values);
QUENLIB_OLDER_API bool unpackArray8(const byte_vector& packed, vector<unsigned int>& values);
// Six bytes as "00:0C:42:01:02:03"; any other length gives "".
QUENLIB_OLDER_API string macAddress2string(const byte_vector& address);

WAVOR2_END
