#pragma once
// The window family: panes and toolbars the host builds, windows opened
// from producers the plug-in hands over, and persistent window state.
// Table orders after the destructors are fixed here, in the order the
// host's documentation names the operations.
#include "plugins/common/string.h"
#include "plugins/host/host_objects.h"

PLUGIN_BEGIN

class CMap;

class IWindow : public virtual IBase {
public:
    ~IWindow() override {}
    virtual void setVisible(bool visible) = 0;
    virtual void destroy() = 0;
    virtual void addDestroyListener(EventListener* listener) = 0;
};

// Makes a window on request; the host's window manager tells producers
// apart by type and subtype (and an id, for producers that answer their
// kind's cast with one). The table after the destructors follows the
// order the host's documentation gives: create, an operation answering
// 0, the window type, the window subtype, an operation answering -1.
class IWindowProducer : public virtual IBase {
public:
    ~IWindowProducer() override {}
    // The new window's counted base.
    virtual IBase* create() = 0;
    virtual int answersZero() { return 0; }
    virtual string windowType() = 0;
    virtual string windowSubtype() = 0;
    virtual int answersMinusOne() { return -1; }
};

// A producer for one object answers cast(PRODUCER_OF_OBJECT) with this
// interface, whose one more operation gives the object's id: windows of
// the same type and subtype for other objects are other windows.
const unsigned int PRODUCER_OF_OBJECT = 110;
class IObjectWindowProducer : public IWindowProducer {
public:
    ~IObjectWindowProducer() override {}
    virtual unsigned int id() = 0;
};

class ITablePane : public IWindow {};
class IMDIPane : public IWindow {};
class IToolbar : public IWindow {};
class IObjectPane : public IWindow {};

class IPersistent : public virtual IBase {
public:
    ~IPersistent() override {}
    virtual void saveSettings(void* settings) = 0;
    virtual void loadSettings(void* settings) = 0;
};

QUENLIB_API IMDIPane* createMDIPane(const char* title);
QUENLIB_API ITablePane* createTablePane(bool editable, CMap& type);
QUENLIB_API IToolbar* createToolbar(bool compact);
QUENLIB_API IObjectPane* createObjectPane(IObject* object);
QUENLIB_API void registerPersistent(IWindow* pane, IPersistent* state);
QUENLIB_API void unregisterPersistent(IWindow* pane);
QUENLIB_API IWindow* openWindow(IWindowProducer* producer, IWindow* parent);

PLUGIN_END
