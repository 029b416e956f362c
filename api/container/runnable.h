#pragma once
// The owner of the one object a command button sends: a command runner sends
// it as a device command, a terminal opener hands it to the terminal. The
// command window drives both alike.
#include <stdint.h>

#include "api/object/object.h"
#include "foundation/message.h"
#include "foundation/type_ids.h"

class IRunnable : public IObjectOwner {
public:
    enum { TYPE_ID = TYPE_ID_RUNNABLE };
    virtual ~IRunnable() {}
    virtual IObject* getObject() = 0;
    // The result listener (null allowed) hears an ObjectResultEvent.
    virtual void run(EventListener* result) = 0;
    // The run of that listener still goes, and its reply reaches nobody.
    virtual void removeResultListener(EventListener* result) = 0;
    virtual void setErrorTitle(const string& title) = 0;
    virtual void setText(const string& text) = 0;
    virtual string getText() = 0;
};

// A new runner (count 0) that owns the object and sends it as the command to
// the path (copied).
IRunnable* createCommandRunner(IObject* object, const uint32_t* path, uint32_t command);

typedef void (*TerminalCallback)(const nv::message& parameters);
// A new opener (count 0) that owns the object and hands it, packed, to the
// callback.
IRunnable* createTerminalOpener(IObject* object, TerminalCallback callback);

// The terminal of the application: writes a log line until the application
// installs its own with setTerminalHook.
void openTerminalFor(const nv::message& parameters);
TerminalCallback setTerminalHook(TerminalCallback hook);
