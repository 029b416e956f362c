#pragma once
// The window family: panes and toolbars the host builds, windows opened
// from producers the plug-in hands over, and persistent window state.
// Table orders after the destructors are fixed here, in the order the
// host's documentation names the operations.
#include "plugins/common/string.h"
#include "plugins/host/host_objects.h"

PLUGIN_BEGIN

class CMap;
class IObjectMap;

// A persistent window's settings: values (bytes) under text keys. The
// host keeps such records by number (getSettings) and saves them between
// runs.
class ISettings : public virtual IBase {
public:
    ~ISettings() override {}
    // The value under the key; false when there is none.
    virtual bool get(const char* key, string& value) = 0;
    virtual void set(const char* key, const string& value) = 0;
};

// A plug-in's window object answers cast(WINDOW_OF) with the host window
// that shows it.
const unsigned int WINDOW_OF = 1;

class IWindow : public virtual IBase {
public:
    ~IWindow() override {}
    virtual void setVisible(bool visible) = 0;
    // Closes the window; its destroy listeners hear it once.
    virtual void destroy() = 0;
    virtual void addDestroyListener(EventListener* listener) = 0;
    virtual void setTitle(const string& title) = 0;
    virtual string getTitle() = 0;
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

// The event a toolbar button's listener hears: which button.
class ButtonEvent : public IBase {
public:
    unsigned int index = 0;
};

// The event a table's open handler hears: the producer of the opened
// row's window, null for a row that has none.
class TableOpenEvent : public IBase {
public:
    IWindowProducer* producer = nullptr;
};

class IToolbar : public IWindow {
public:
    ~IToolbar() override {}
    virtual void addButton(unsigned int index, const char* caption) = 0;
    // The listener hears every press of the button (a reference is taken).
    virtual void bindButton(unsigned int index, EventListener* listener) = 0;
    virtual void setInsets(int left, int top, int right, int bottom) = 0;
    // A gap at that button index.
    virtual void addSeparator(unsigned int index) = 0;
    // Called once when the buttons are in place; the argument is the
    // host's (0).
    virtual void arrange(unsigned int how) = 0;
};

class ITablePane : public IWindow {
public:
    ~ITablePane() override {}
    virtual void setInsets(int left, int top, int right, int bottom) = 0;
    // The rows shown (a reference is taken).
    virtual void setContainer(IObjectMap* rows) = 0;
    // The ids of the selected rows, in the order the user selected them.
    virtual vector<unsigned int> selectedIds() = 0;
    // Hears a TableOpenEvent when the user opens a row (a reference is
    // taken).
    virtual void setOpenHandler(EventListener* listener) = 0;
    // The table's own layout (columns, widths, sort) to and from a
    // settings record.
    virtual void saveLayout(ISettings* settings) = 0;
    virtual void loadLayout(ISettings* settings) = 0;
    // Settings whose effect is the host's: a display option, the sort
    // column and direction (-1: none), a column left out by name (the flag
    // is the host's) and the columns that key the rows.
    virtual void setDisplayOption(int option) = 0;
    virtual void setSortOrder(int column, int direction) = 0;
    virtual void hideColumn(const char* name, int flag) = 0;
    virtual void setKeyColumns(const vector<unsigned int>& columns) = 0;
};

// Tabs, each showing one window.
class ITabbedPane : public IWindow {
public:
    ~ITabbedPane() override {}
    virtual void addTab(const char* name, IWindow* content) = 0;
    // The level is the one the host saves the window's settings with.
    virtual void saveLayout(ISettings* settings, unsigned int level) = 0;
    virtual void loadLayout(ISettings* settings) = 0;
};

class IMDIPane : public IWindow {
public:
    ~IMDIPane() override {}
    virtual void setToolbar(IToolbar* toolbar) = 0;
    virtual void setContent(IWindow* content) = 0;
};

class IObjectPane : public IWindow {};

// A window's state that the host saves and restores with its settings;
// the level tells how the host keeps the records saved at it.
class IPersistent : public virtual IBase {
public:
    ~IPersistent() override {}
    virtual void saveSettings(ISettings* settings, unsigned int level) = 0;
    virtual void loadSettings(ISettings* settings) = 0;
};

// The one object the device keeps at a path (a settings item), held by
// the host: asked for again on refresh, shown by its producer's form.
class IObjectHolder : public virtual IBase {
public:
    ~IObjectHolder() override {}
    virtual void refresh() = 0;
    // The producer of the held object's form (the holder keeps it).
    virtual IWindowProducer* producer() = 0;
};

// The host's holder for the path (ended by HOST_PATH_END); the host keeps
// one per path.
QUENLIB_API IObjectHolder* getObjectHolder(const unsigned int* path);

QUENLIB_API IMDIPane* createMDIPane(const char* title);
QUENLIB_API ITablePane* createTablePane(bool editable, CMap& type);
QUENLIB_API IToolbar* createToolbar(bool compact);
QUENLIB_API ITabbedPane* createTabbedPane();
// The objects of both maps in one (the host holds it).
QUENLIB_API IObjectMap* createCombinedMap(IObjectMap* first, IObjectMap* second);
QUENLIB_API IObjectPane* createObjectPane(IObject* object);
QUENLIB_API void registerPersistent(IWindow* pane, IPersistent* state);
QUENLIB_API void unregisterPersistent(IWindow* pane);
QUENLIB_API IWindow* openWindow(IWindowProducer* producer, IWindow* parent);

// The host's settings record of that number, the host keeping it. An
// unknown number (0xFFFFFFFF asks for a new record) gives none when
// newNumber is null, and otherwise a new empty record, its number written
// to newNumber.
QUENLIB_API ISettings* getSettings(unsigned int number, unsigned int* newNumber, unsigned int level);
// A number as a settings value: four bytes, least significant first.
QUENLIB_API string packData(unsigned int value);

// The number stored under the key, when the value there is exactly one
// (four bytes, as packData writes it).
inline bool settingsNumber(ISettings* settings, const char* key, unsigned int& number)
{
    string value;
    if (!settings || !settings->get(key, value) || value.size() != 4)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(value.data());
    number = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned int>(bytes[3]) << 24;
    return true;
}

PLUGIN_END
