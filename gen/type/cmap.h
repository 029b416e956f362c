#pragma once
// The table kind of descriptor type: a list of configuration objects that
// the device keeps under one path. Beside what every type has, a map owns
// the object map that loads and edits its objects, the factory that makes
// their records, and the rules for adding, cloning, removing and moving
// rows, polling and the object limit.
//
// Generic maps: one device table whose rows are of several kinds. The
// generic map names a number slot ("typeon") whose value tells an object's
// kind; each kind is a map that inherits from it with its own "typevalue".
// The derived maps show the parent's objects through a filtered map.
//
// Descriptor data never ends the program: a "typeon" that names no 4-byte
// number slot, an "inherit" of a name not registered and a map that would
// inherit from itself refuse that map (logged); it realizes to false.
#include <stdint.h>

#include "api/container/object_factory.h"
#include "foundation/block_object.h"
#include "foundation/predicate.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "api/container/filtered_map.h"
#include "api/container/object_map.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/ctype.h"

class CMap;
class GenericObject;
class IGenericMap;

// The table pane as a map fills it: its rows' map and its columns.
class IMapPane : public ITablePane {
public:
    virtual void setMap(IGenericMap* map) = 0;
    virtual void setTreeMode(bool on) = 0;
    // The table behaves like a log, with a freeze button.
    virtual void setLogStyle() = 0;
    virtual void setEditable(bool allowEdit, bool allowRemove) = 0;
};

// A kind the user may add to a map, offered by name.
struct AddableType {
    string title;
    CMap* map;
};

// The object factory of a map: makes records of the map, or of the subtype
// that a message's type value names.
class MapObjectFactory : public IObjectFactory, public BlockObject {
public:
    explicit MapObjectFactory(CMap* map) : map(map) {}

    void setCreator(ObjectCreator) override {}
    IPacker* getPacker() override;
    IObject* create(const nv::message& msg) override;
    // The variant key is the subtype's CMap (see addableTypes).
    IObject* createByType(uint64_t typeValue) override;
    void addType(uint64_t, const string&, ObjectCreator, bool) override {}
    // The addable kinds with the address of their map as the type value.
    void listTypes(vector<Listed>& kinds) override;
    // The kinds offered for adding; empty when there is only one.
    void addableTypes(vector<AddableType>& kinds);
    // The map is going away: nothing is made from now on.
    void detach() { map = nullptr; }

private:
    CMap* map; // not counted: the map owns the factory; null once detached
};

class CMap : public CType {
public:
    // A map with the given title (copied; null leaves none).
    explicit CMap(const char* title = nullptr);
    ~CMap() override;

    // The map node's reader: common keys, the map's keys, "generic" and
    // "inherit", then the slot list and "alias".
    void read(const JSNode* node);
    // True for a key of the map's own (read).
    bool readMapKey(const JSNode* child);

    // Registers this map under the name (the first map keeps a name).
    void generic(const char* name, const char* typeOn);
    // "typeon" without "generic": the slot is still resolved.
    void setTypeOn(const char* name);
    // Derives from the registered generic map of that name; false (logged,
    // the map refused) when there is none or it is this map.
    bool inherit(const char* name, uint32_t typeValue);

    GenericObject* create();
    // The map's own object map, set up from the keys; one reference owned
    // by the caller. It holds the factory: the map is visited at its end.
    ObjectMap* createContainer();
    // Subscribed, then the object map.
    ObjectMap* liveMap();
    // Whoever takes the factory holds it past the map's set: the map is
    // visited at its end.
    MapObjectFactory* factory();
    // The container, made now unless there is one (or a derived map whose
    // parent has none yet).
    void makeContainer();

    // Add variants: this map when addable, then its subtypes; a single kind
    // gives none.
    void addableTypes(vector<AddableType>& kinds);
    // Whether an object record is of this map's kind (a derived map's rows).
    bool isSubtypeRecord(const void* record);
    // The subtype of a message: a map that makes its objects.
    CMap* subtypeFor(const nv::message& msg);

    bool isAddable() const { return addable && !isReadOnlyType(); }
    bool predicateHolds() const;

    // CType.
    bool realize() override;
    void init() override;
    void update() override;
    void release() override;
    bool isListed() override;
    string newName(const string& prefix) override;
    // A table window (through the window layer's maker) filled with this
    // map; null when the predicate is false, the map is nonpublic or no
    // window layer makes table windows.
    IWindow* open(bool embedded) override;
    // With "refetchonopen", the object is fetched again with those flags
    // before its form opens, so the form starts from the device's values.
    IWindow* createWindow(IObject* object, bool embedded) override;
    // The code builders' path: two or four ids.
    CMap& path(uint32_t a, uint32_t b);
    CMap& path(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Fills the current pane of a table window.
    void attachToWindow(IWindow* window) override;
    bool canClone() override { return isAddable() && clonable; }
    bool canRemove() override { return isAddable() || removable; }
    IObject* newObject() override;
    IObject* objectById(uint32_t id) override;
    string subtypeKey(IObject* object) override;

    // Fills a table pane with this map's rows and columns (the window
    // layer's attachToWindow); nothing when the predicate is false or the
    // map is nonpublic.
    void fillPane(IMapPane* pane);

    ObjectMap* getObjectMap() const { return objectMap.get(); }
    FilteredMap* getFilteredMap() const { return family ? family->filteredMap.get() : nullptr; }
    const char* getFullTitle() const { return fulltitle; }
    const char* getGenericName() const { return family ? family->genericName : nullptr; }
    const char* getTypeOn() const { return family ? family->typeOn : nullptr; }
    Slot* getTypeOnSlot() const { return family ? family->typeOnSlot : nullptr; }
    uint32_t getTypeValue() const { return family ? family->typeValue : 0; }
    CMap* getParentMap() const { return family ? family->parentMap : nullptr; }
    const vector<CMap*>& getSubtypes() const;

    bool nonpublic;
    bool autostart;
    bool addable;
    bool clonable;
    bool removable;
    bool movable;
    bool ordered;
    bool refetchonchange;
    bool logstyle;
    uint32_t writeperm;
    uint32_t autorefresh;
    uint32_t refreshfilter;
    uint32_t refetchonopen;
    uint32_t getallcmd;
    uint32_t maxobjs;
    const char* maxobjsmsg;

protected:
    // Without a family, container or heap text.
    bool holdsOnlySetObjects() const override;

private:
    void collectAddable(vector<AddableType>& kinds);
    bool refuseMap(const string& line, int sourceLine);
    uint32_t typeValueIn(const void* record) const;

    // What only the maps of a family use (a generic map with its type
    // slot, the maps that inherit from it, a type value): made at first
    // use and freed with the map. A set's maps are mostly alone (none of
    // the peer's 1,108 is in a family), and each is 64 bytes shorter.
    struct Family : public BlockObject {
        Family() : genericName(nullptr), typeOn(nullptr), typeOnSlot(nullptr), typeValue(0), parentMap(nullptr) {}
        Reference<FilteredMap> filteredMap;
        const char* genericName; // heap copy
        const char* typeOn;      // heap copy
        Slot* typeOnSlot;
        uint32_t typeValue;
        CMap* parentMap;
        vector<CMap*> subtypes;
    };
    Family& joinFamily();

    Reference<ObjectMap> objectMap;
    Reference<MapObjectFactory> objectFactory;
    const char* fulltitle; // shared text, as maxobjsmsg
    Family* family;        // owned; null until the map joins a family
    bool mapRefused;
};

// A map made in code with that title (copied; null leaves none).
CMap* cmap(const char* title);

// The registered generic map of the name, or null.
CMap* findGenericMap(const char* name);

// The kind reader "map" of createType.
CType* readMapType(const JSNode* node);
