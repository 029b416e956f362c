#pragma once
// The window manager: the one place that opens the work windows of a
// session in the main window's workspace, places and cascades them, lists
// them in the launcher's "Windows" group, remembers per kind of window where
// it was when it closed, and saves the open windows with the session so
// that the next one reopens them in the same stacking order once their
// objects have arrived (at most six seconds later).
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/persist/settings_message.h"

class IEvent;
class IPersistent;
class IWindow;
class IWindowProducer;
class IWorkspace;
class EventListener;
class WindowLauncherItem;

class WindowManager : public virtual IBase {
public:
    WindowManager();

    void init(IWorkspace* workspace, IMessage* settings);
    void openWindow(IWindowProducer* producer, void* cookie);
    // A window object made elsewhere, managed under a type; it must be a window.
    void openWindow(IBase* object, const string& type);
    bool openedWindow(IWindowProducer* producer, void* cookie);
    void saveOpenWindows(IMessage* settings);
    void closeAllWindows();
    void shutdown();
    bool isActive() const { return !closing; }
    // A restored window's producer (or null) for pending slot index.
    virtual void consumeObject(IWindowProducer* producer, unsigned int index);

    // For tests and the launcher: the managed windows in opening order, and
    // the settings id of a kind's last state (0xFFFFFFFF when none).
    unsigned int getWindowCount() const { return entries.size(); }
    IWindow* getWindow(unsigned int index) const;
    unsigned int getKindSettingsId(const string& type, const string& subtype) const;
    unsigned int getGeneration() const { return generation; }

private:
    struct WindowEntry {
        Reference<IWindowProducer> producer;
        Reference<IWindow> window;
        Reference<WindowLauncherItem> item;
        IPersistent* persistent;
        string type;
        string subtype;
        void* cookie;
    };
    struct Kind {
        string key;
        unsigned int id;
    };
    struct Pending {
        Reference<IWindowProducer> producer;
        Reference<IMessage> settings;
    };

    int findEntry(IWindow* window) const;
    int findEntry(IWindowProducer* producer, void* cookie) const;
    void openManaged(IWindow* window, const string& type, const string& subtype, IWindowProducer* producer,
                     void* cookie, IMessage* stored);
    void raise(IWindow* window);
    void onWindowDestroyed(IEvent* event);
    void onRestoreTimeout(IEvent* event);
    void saveKindState(const WindowEntry& entry);
    bool saveWindowState(const WindowEntry& entry, IMessage* message, unsigned int depth);
    void setKind(const string& key, unsigned int id);
    void openPendingWindows();

    vector<WindowEntry> entries;
    Reference<EventListener> destroyListener;
    Reference<EventListener> timeoutListener;
    vector<Kind> kinds;
    Reference<IWorkspace> workspace;
    unsigned int objsInLookup;
    vector<Pending> pending;
    bool closing;
    bool launcherIconSet;
    // Each init starts a generation: timers and lookups of an earlier one
    // find it changed and do nothing.
    unsigned int generation;
    // The sub-messages the last save registered, removed by the next one.
    vector<unsigned int> lastSaved;
};

WindowManager* getWindowManager();
void openWindow(IWindowProducer* producer, void* cookie);
void openWindow(IBase* object, const string& type);
bool openedWindow(IWindowProducer* producer, void* cookie);
bool isWindowManagerActive();
void initWindowManager(IWorkspace* workspace, IMessage* settings);
void saveOpenWindows(IMessage* settings);
void closeAllWindows();
void shutdownWindowManager();
