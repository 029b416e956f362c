#pragma once
// A descriptor type: one kind of configuration object of the device. It
// holds the ordered slots (typed fields) and conditions of its objects, the
// device path and message layout, and how an object is named, coloured,
// iconified and placed in a tree. Realized once, it lays out the object
// record, gives every slot its offset and builds the packer; from then on
// it answers the object operations of every record of its kind
// (GenericObject forwards to it).
//
// Descriptors come from the device: a name that finds nothing refuses the
// slot or the type that needs it (logged through refuseDescriptor), never
// the program. A refused type answers false from realize and is not used.
#include <stdint.h>

#include "api/container/container_registry.h"
#include "foundation/base.h"
#include "foundation/block_object.h"
#include "foundation/color.h"
#include "foundation/object_set.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/type/generic_packer.h"
#include "gen/type/icon_list.h"
#include "gen/type/record_layout.h"
#include "gen/type/slot_master.h"

class GenericObject;
class IFlag;
class IIcon;
class IObject;
class IObjectPane;
class ITablePane;
class IWindow;
class Predicate;
class Skin;
class Slot;
class SlotCondition;
class SlotList;
struct JSNode;

static const uint32_t NO_DEF_ID = 0xFFFFFFFFu;
// The longest device path a type may give: as many ids as a map's path holds
// in the container registry.
static const uint32_t MAX_TYPE_PATH = MAX_PATH_IDS;

class CType : public SlotMaster, public BlockObject {
public:
    CType();
    ~CType() override;

    // Builders; each answers the type so that calls chain. The type owns
    // every slot and condition added.
    CType& add(Slot& slot);
    CType& add(bool when, Slot& slot);
    CType& add(SlotCondition& condition);
    // The list's slots in order, then its conditions; the list is freed.
    CType& add(const SlotList& list);
    CType& name(const char* name, Slot* slot, const char* prefix);
    CType& name(const char* name, const char* nameVal, const char* prefix);
    CType& alias(const char* slotName);
    CType& icon(int iconIndex, unsigned int value);
    // Installs the list (the type owns it). A type that has icons already
    // keeps them: the list given is refused and freed.
    CType& icons(CIconList& list);
    CType& iconOn(const char* slotName);
    CType& treeOn(const char* slotName);
    CType& color(const char* on, int colour);
    // Copies the title (null leaves none).
    void setTitle(const char* text);
    // Only before any slot or condition was added; false otherwise.
    bool inherit(CType* parent);
    // Copies the path (ended by PATH_END); false, and no path, for one
    // longer than MAX_TYPE_PATH.
    bool setPath(const uint32_t* path);
    // The path of up to three ids (PATH_END ends it early).
    bool setPath(uint32_t first, uint32_t second, uint32_t third);

    // The plain reader's steps: the common keys of one child (false when
    // the key is not a common one), the slot list "c", and the whole node.
    bool readCommonKey(const JSNode* child);
    void readSlotList(const JSNode* list);
    void read(const JSNode* node);

    // Resolves names, lays out records, makes the packer. False when the
    // type is refused (logged).
    virtual bool realize();
    // Asked by the type's owner once the type is realized: whether the
    // type, made and realized while a set is open, holds nothing but objects
    // of that set (every own slot and condition left to the drop, its
    // lists, packer, texts and predicate the set's, no container, holder
    // or family), so that the owner may leave it to the set's drop unread
    // while no object of a set is kept (ObjectSet::anyKept). It stays so
    // until it takes something of no set (a container, a record, a text
    // or entry written with no set open): then goesWhole answers false.
    bool noteGoesWhole();
    bool goesWhole() const;
    // Whether a type noted whole took something of no set since, or a
    // packer made its places: an owner then asks each type (goesWhole)
    // instead of its note.
    static bool anyWholeTookOutside();
    virtual void init() {}
    void attach(Skin* entry);
    virtual void update() {}
    virtual void release();
    virtual void attachToWindow(IWindow*) {}
    virtual bool isListed() { return false; }
    virtual string newName(const string&) { return string(); }
    // The type's window: a window of its own, or embedded, one that
    // another window (a selector service's paged window) places.
    virtual IWindow* open(bool /*embedded*/) { return nullptr; }
    // The object's form window, made by the object windows' maker (null
    // without one, or when the type's predicate is false); embedded as
    // open says.
    virtual IWindow* createWindow(IObject* object, bool embedded);
    virtual bool canClone() { return true; }
    virtual bool canRemove() { return true; }
    virtual IObject* currentObject() { return nullptr; }
    // The type as the query kind; null for every other kind.
    virtual class CQuery* asQuery() { return nullptr; }
    virtual IObject* newObject() { return nullptr; }
    virtual IObject* objectById(uint32_t) { return currentObject(); }
    virtual string subtypeKey(IObject*) { return string(); }
    // The columns of the top-level slots (those without an owner) in index
    // order, a later slot of the same index in its place; then the skin
    // entry's scope is cleared.
    void addColumns(Skin* entry, ITablePane* pane);

    // SlotMaster.
    void allocate(Slot* slot, uint32_t size, bool construct, bool destroy, uint32_t align = 1) override;
    uint32_t place(uint32_t size, uint32_t align) override { return layout.placeAtEnd(size, align); }
    void addField(Slot* slot, bool readOnly, bool optional) override;
    void addPair(Slot* slot, Slot* fieldSlot) override;
    void addChild(Slot* owner, Slot* child) override;
    Slot* slot(const char* name) override;
    SlotCondition* condition(const char* name) override;
    CType* type() override { return this; }

    // What slots register while realized.
    void addGenerate(Slot* slot);
    void addFlagSource(Slot* slot);
    // Kept by priority, lowest first; among equal priorities the later one
    // comes first.
    void addColourSource(Slot* slot, int32_t priority);
    SlotCondition* readOnlyCondition();
    // A slot that cannot be used (found while it realizes) leaves the lists.
    void refuse(Slot* slot);

    // The views of one record in a pane: tabs and separators from the skin,
    // slots a condition hides left out, locked ones read-only, and every
    // dynamic condition's views handed to its controller. The views live as
    // long as the pane holds them.
    void buildEditor(Skin* entry, IObjectPane* pane, GenericObject* record, bool readOnly);

    // Records: a GenericObject followed by the slot values.
    GenericObject* newRecord();
    void reset(GenericObject* record);
    void destroy(GenericObject* record);
    uint32_t copyRaw(GenericObject* record, const void* bytes, uint32_t count);
    uint32_t headerSize() const;

    // What GenericObject answers.
    string objectTitle(GenericObject* object);
    string objectAlias(GenericObject* object);
    IIcon* objectIcon(GenericObject* object);
    Color objectColour(GenericObject* object, Color start);
    uint32_t objectFlags(GenericObject* object, vector<IFlag*>& flags);
    uint32_t objectAttrs(GenericObject* object);
    uint32_t objectParentId(GenericObject* object);
    bool objectReadOnly(GenericObject* object);

    // Read-only views of the fields for the kinds and tests.
    const char* getTitle() const { return title; }
    const char* getName() const { return nameText; }
    const char* getPrefix() const { return seldom ? seldom->prefix : nullptr; }
    const uint32_t* getPath() const { return path; }
    uint32_t getRecordSize() const { return layout.size; }
    uint32_t getDefId() const { return seldom ? seldom->defId : NO_DEF_ID; }
    bool isHidden() const { return hidden; }
    bool isReadOnlyType() const { return readOnly; }
    // Objects of the type are only shown ("ro"; types made by slots).
    void setReadOnly() { readOnly = true; }
    Predicate* getPredicate() const { return predicate; }
    GenericPacker* getPacker() const { return packer.get(); }
    Slot* getNameSlot() const { return nameSlot; }
    Slot* getAliasSlot() const { return aliasSlot; }
    Slot* getIconOnSlot() const { return iconOnSlot; }
    Slot* getTreeOnSlot() const { return treeOnSlot; }
    SlotCondition* getHighlight() const { return highlightCondition; }
    CType* getParent() const { return seldom ? seldom->parent : nullptr; }
    // A reader or realize refused the type: it makes no records.
    bool isRefused() const { return refused; }
    Skin* getSkin() const { return skin; }
    const vector<Slot*>& getSlots() const { return slots; }
    const vector<SlotCondition*>& getConditions() const { return conditions; }
    uint32_t colourCount() const { return colours.size(); }
    Color colourAt(uint32_t i) const { return colours[i].colour; }
    uint32_t colourSourceCount() const { return colourSources.size(); }
    Slot* colourSourceAt(uint32_t i) const { return colourSources[i].slot; }
    uint32_t layoutMode;
    // The record is packed even without a device path, its fields not nested
    // (the terminal kind hands it to the terminal).
    bool packsWithoutPath = false;

protected:
    // Whether the kind, with what it holds besides the type's own (a
    // container, a holder, a family, its texts), holds only its set's
    // objects; a kind opts in (false by default) and asks ownPartsOfSet.
    virtual bool holdsOnlySetObjects() const { return false; }
    // The type's own part of it: made and realized in the open set, every
    // own slot and condition left to the drop, no parent, and its lists,
    // packer, predicate and icons the set's.
    bool ownPartsOfSet() const;
    // The type takes something of no set: before it is realized, its slots
    // are visited; once noted whole, its owner visits it.
    void tookOutside();
    // A builder's write: with no set open, what it writes is of no set.
    // Inline: asked for every slot a type is given and realizes.
    void wroteOutsideASet()
    {
        if (!ObjectSet::isOpen())
            tookOutside();
    }

private:
    CType(const CType&) = delete;
    CType& operator=(const CType&) = delete;

    struct ColourSource {
        int32_t priority;
        Slot* slot;
    };
    struct ColourEntry {
        const char* on; // shared text
        SlotCondition* condition;
        Color colour;
    };
    bool refuseSlot(uint32_t position);
    // allocate for an override: the place of the slot it replaces, when its
    // value fits there.
    ZV_NOINLINE void allocateOverride(Slot* s, uint32_t size, bool construct, bool destroy, uint32_t align);
    // addField for a slot the packer refuses: it leaves the lists.
    ZV_NOINLINE void refuseWithoutField(Slot* s, bool ro, bool optional);
    // The common keys whose values take more than a copy or a flag, apart
    // from readCommonKey's switch (which they are inlined into).
    void readNameValue(const JSNode* c);
    void readPath(const JSNode* c);
    void readPredicate(const JSNode* c);
    void readIcons(const JSNode* c);
    void readColours(const JSNode* c);
    void readDefault(const JSNode* c);
    // Answers the first place of the own range where a slot tagged as the
    // alias was put (slots.size() for none), which resolveNames reads from.
    uint32_t realizeSlots();
    void settleLists();
    void shareOwned();
    void unshareOwned();
    void addOwned(Slot* s);
    bool resolveNames(uint32_t taggedFrom);
    bool ownsSlot(uint32_t position) const;
    // Notes whether the slot at a place of the own range may be left to the
    // set's drop unread (Slot::goesWithItsSet); release and delete leave
    // such a slot, unless it was marked to be visited since.
    void noteLeftToSet(uint32_t position);
    bool leftToSet(uint32_t position) const;
    // The same for the conditions, noted once they are resolved.
    void noteConditionsLeftToSet();
    bool conditionLeftToSet(uint32_t position) const;

    vector<Slot*> slots;
    // Every slot this type deletes; empty while ownedAreSlots says the own
    // range of `slots` holds exactly those.
    vector<Slot*> owned;
    vector<Slot*> flagSources;
    vector<ColourSource> colourSources;
    vector<SlotCondition*> conditions;
    SlotCondition* roCondition;
    Predicate* predicate;
    RecordLayout layout;
    uint32_t* path; // pathIds, or null for no path
    Reference<GenericPacker> packer;
    const char* title;
    const char* nameText;
    const char* nameVal;
    Slot* nameSlot;
    Slot* aliasSlot;
    CIconList* iconList;
    const char* iconOnName;
    Slot* iconOnSlot;
    const char* treeOnName;
    Slot* treeOnSlot;
    vector<ColourEntry> colours;
    const char* highlight;
    SlotCondition* highlightCondition;
    Skin* skin;
    uint32_t ownSlotsFrom;
    uint32_t ownConditionsFrom;
    // The flags together, after the words: no padding between them.
    bool hidden;
    bool readOnly;
    bool realized;
    bool refused;
    bool ownedAreSlots;
    // Made, and realized, while a set was open; then noted whole, and
    // whether it took something of no set since.
    enum SetState : uint8_t { OF_NO_SET, OF_OPEN_SET, WHOLE, WHOLE_NO_MORE };
    SetState ofSet;
    static inline size_t wholeNoMore = 0; // types WHOLE_NO_MORE
    // One bit for each of the first 16 own conditions: it goes with the
    // set's drop (SlotCondition::holdsOnlySetObjects). In the flags' padding.
    uint16_t conditionsLeftToSet;

    // What the types of a set seldom use (a parent, an alias named apart
    // from the slots, a name prefix, a default id), made at first use and
    // freed with the type: none of the peer's 1,485 types makes one.
    struct Seldom : public BlockObject {
        Seldom() : parent(nullptr), aliasName(nullptr), prefix(nullptr), defId(NO_DEF_ID) {}
        CType* parent;
        const char* aliasName; // shared text
        const char* prefix;    // shared text
        uint32_t defId;
    };
    Seldom& seldomState();
    Seldom* seldom; // owned; null until first used
    // One bit for each of the first 64 places of the own range of `slots`:
    // the slot there is left to the set's drop. A type has a few dozen.
    uint64_t slotsLeftToSet;
    // Bounded, so kept in place: no heap block per type.
    uint32_t pathIds[MAX_TYPE_PATH + 1];
};

// The object windows make an object's form window for its type; without a
// maker no form opens. Answers the maker it replaced.
typedef IWindow* (*ObjectFormMaker)(CType* type, IObject* object, bool embedded);
ObjectFormMaker setObjectFormMaker(ObjectFormMaker maker);
