#pragma once
// A service: one launcher entry, a named group of descriptor types that
// opens one window. Services are built from the service nodes of the
// descriptors, in file order, into one process-wide registry; they are
// started when the main window is made and updated once after login.
//
// The registry lives until the next load of descriptors replaces it
// (clearServices): a second login in one process gives the services of that
// login only, and their launcher entries only.
#include <stdint.h>

#include "api/object/service.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class CType;
class IObject;
class IWindow;
class Predicate;
class Skin;
class ServiceTypeProducer;
struct JSNode;

class ServiceEntry : public IService {
public:
    ServiceEntry();
    ~ServiceEntry() override;
    // An entry lies in the descriptor blocks as its texts do (a sized block,
    // foundation/sized_block.h: a heap block under the address sanitizer),
    // not in the load's set, which it may outlive: a load asks the heap
    // nothing for it.
    static void* operator new(size_t size);
    static void operator delete(void* entry);

    void* cast(unsigned int id) override;
    // The window manager's call: the window that makeWindow gives.
    IBase* createWindow() override;
    IBase* createWindow(void*) override { return nullptr; }
    string getType() override { return string("srvc"); }
    string getSubtype() override { return string(key); }
    unsigned int getTypeId() override { return 0xFFFFFFFFu; }

    // The service's window, or null when it opens none.
    IWindow* makeWindow();
    void start();
    void update();
    void stop();
    // The entry itself for its own key, else the first type producer of
    // that key; null when none.
    IWindowProducer* findProducer(const string& key);
    // Takes the type and realizes it; a refused type is dropped (false).
    bool add(CType* type);
    // Whether the entry's delete would leave the type at that place to its
    // set's drop unread (CType::noteGoesWhole), as it would now.
    bool leavesTypeWhole(uint32_t index) const;
    void disable() { disabled = true; }
    CType* findType(const char* title);
    IWindowProducer* findProducerByTitle(const char* title);

    // Reads a service node's keys and types.
    void read(const JSNode* node);
    // Copies the three texts (each may be null) in place of the entry's,
    // and sets the key from the title (serviceKey).
    void setTexts(const char* groupText, const char* nameText, const char* titleText);

    // In one block of the entry's own (texts), null where none came.
    const char* group;
    const char* name;
    const char* title;
    uint32_t prio;
    vector<CType*> types; // owned
    Predicate* predicate; // owned
    bool disabled;
    bool selector;
    bool nonpublic;
    uint32_t icon;
    uint32_t groupIcon;
    Skin* skin;
    Skin* groupSkin;
    const char* key;                        // the title's serviceKey, in texts; empty for none
    vector<ServiceTypeProducer*> producers; // counted; null for the first and untitled types

private:
    // The block the texts and the key lie in. It and the type list are cuts
    // of the descriptor blocks, not of the load's set: the entry is counted
    // and may outlive the set, and a load asks the heap nothing for them.
    vector<char> texts;
    // A bit for each of the first 64 types: noted whole as it was added,
    // so that the delete of a load's entry need not read the type.
    uint64_t typesWhole;
    void addLauncherEntry();
    string producerKey(const char* typeTitle) const;
    bool predicateHolds();
    IWindow* tableWindow(uint32_t listed);
    IWindow* pagedWindow();
    // A titled type, not hidden, whose predicate holds.
    static bool opensHere(CType* type);
};

// A window producer of one type of a service, for the window manager.
class ServiceTypeProducer : public IWindowProducer {
public:
    ServiceTypeProducer(string&& key, CType* type) : key(static_cast<string&&>(key)), type(type) {}
    void* cast(unsigned int) override { return nullptr; }
    IBase* createWindow() override;
    IBase* createWindow(void*) override { return nullptr; }
    string getType() override { return string("srvc"); }
    string getSubtype() override { return key; }
    unsigned int getTypeId() override { return 0xFFFFFFFFu; }

    string key;
    CType* type;
};

// The handle that the code builders chain on.
class CService {
public:
    // From a service node; appended to the registry.
    explicit CService(const JSNode* node);
    CService(const char* group, const char* name, const char* title, unsigned int prio);
    CService(const char* name, const char* title, unsigned int prio);

    CService& add(CType& type);
    CService& nonpublic();
    CService& selector();
    CService& icon(unsigned int index);
    CService& groupIcon(unsigned int index);
    CService& on(Predicate* predicate);
    ServiceEntry* service() const { return entry; }

    static void broadcastStart();
    static void broadcastUpdate();
    static void shutdownAll() {}

private:
    ServiceEntry* entry;
};

// The key of a title: lower case, without surrounding blanks.
string serviceKey(const char* title);

uint32_t serviceCount();
ServiceEntry* serviceAt(uint32_t index);
// Stops and frees every service and takes away their launcher entries,
// then ends the object set of the load that made them (gen/service/load_set.h).
void clearServices();

ServiceEntry* getService(const char* group, const char* name);
// What the program adds to a service's table window once its types filled
// it (the file list's transfers): called with the service's name and the
// window. Answers the previous call.
typedef void (*ServiceWindowSetUp)(const char* name, IWindow* window);
ServiceWindowSetUp setServiceWindowSetUp(ServiceWindowSetUp setUp);
void disableService(const char* group, const char* name);
// Registers the "srvc" object provider once per process.
void registerServiceProvider();
// What the "srvc" provider hands the window manager for a producer it
// found: the application installs the window manager's side; without it
// the producer itself goes. Answers the call it replaced.
typedef IObject* (*ServiceProducerWrapper)(IWindowProducer* producer);
ServiceProducerWrapper setServiceProducerWrapper(ServiceProducerWrapper wrapper);
