#pragma once
// Window state the older host keeps with its settings: a persistent window
// saves into a settings message when the host stores its settings, and is
// handed the message back when the host reopens the window at start. A
// settings message holds byte strings under short text keys; what a window
// reads back is file data.
#include "plugins/host_older/older_entry.h"
#include "plugins/wavor2/support/vector.h"

WAVOR2_BEGIN

class ISettings {
public:
    // False, and an empty value, when nothing is stored under the key.
    virtual bool get(const char* key, byte_vector& value) = 0;
    virtual void set(const char* key, const byte_vector& value) = 0;

protected:
    ~ISettings() {}
};

class IPersistent {
public:
    virtual void loadSettings(ISettings* settings) = 0;
    virtual void saveSettings(ISettings* settings) = 0;

protected:
    ~IPersistent() {}
};

// The host calls the state while the pane is registered; it holds neither.
QUENLIB_OLDER_API void registerPersistent(IBase* pane, IPersistent* state);
QUENLIB_OLDER_API void unregisterPersistent(IBase* pane, IPersistent* state);

// Opens the window the producer makes and keeps it; a window it opened
// before for the same prefix, name and id comes to the front instead.
QUENLIB_OLDER_API void openWindow(IWindowProducer* producer, void* cookie);

WAVOR2_END
