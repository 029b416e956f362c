#pragma once
// Enumeration descriptors: the recipe a field keeps for its list of values.
// A descriptor makes its shared enumeration on first use and keeps it; it is
// owned by its field and destroyed with it. One read from a descriptor
// (createEnum) may be shared by the fields that read the same list while a
// set is open: those let go with releaseEnum, never delete.
#include "kwt/model/ienum.h"
#include "kwt/model/static_enum.h"

class IObject;
class IObjectViews;
struct JSNode;

class CEnum {
public:
    CEnum() {}
    virtual IEnum* create() = 0;
    virtual ~CEnum() {}
    // The shared list: made by create() on the first call, then the same one.
    virtual IEnum* getEnum();
    // The list for one object in one form; the shared one unless a kind
    // depends on the object.
    virtual IEnum* getEnumFor(IObject* object, IObjectViews* form);

    // One owner more (releaseEnum lets go of each).
    CEnum* share()
    {
        ++owners;
        return this;
    }
    // Whether the set's drop may take the list unread: it was read while a
    // set was open, holds only that set's objects and texts, and lets go of
    // its enumeration at the set's end (which copies what it shows, so a
    // holder of it outlives the list). Its owner may then go with the drop
    // too, whoever took the enumeration; owners left unread never let go,
    // so the list is dropped, not deleted.
    virtual bool goesWithItsSet() const { return false; }

protected:
    // The next getEnum makes the enumeration again.
    void forgetEnum()
    {
        cached = nullptr;
        made = false;
    }

private:
    friend void releaseEnum(CEnum* list);
    CEnum(const CEnum&) = delete;
    CEnum& operator=(const CEnum&) = delete;
    Reference<IEnum> cached;
    bool made = false;
    uint32_t owners = 1;
};

// Deletes the list when its last owner lets go (null: nothing).
void releaseEnum(CEnum* list);

struct defenum {
    CEnum* values; // passes to the new descriptor
    unsigned int defid;
    char* defname; // a heap copy (new[]) that passes to the descriptor
};

// Values are the positions of the non-empty texts before the null pointer;
// the texts are copied.
CEnum* cenum(const char* const* names);
// The pairs up to the entry with a null name, copied.
CEnum* cenum(const MapEntry* entries);
// A list read from a descriptor while a set is open (foundation/
// object_set.h) is found again by its written text (the caller's spelling of
// the node) for as long as an owner holds it and its set is open: the same
// list, one owner more (owners let go with releaseEnum). Null for none.
CEnum* findSharedPairs(const char* written, size_t length);
// The written text of the list last found or filed (as findSharedPairs would
// find it: of the open set, an owner holding it), or null; and that list,
// one owner more. A reader compares a node with it in place before it
// spells the node.
const char* lastSharedPairsText(size_t* length);
CEnum* shareLastPairs();
// cenum(entries), filed under its written text while a set is open.
CEnum* sharedCenum(const MapEntry* entries, const char* written, size_t length);
// defid named defname in front of the values' list.
CEnum* cenum(const defenum& d);
// The values of the first, then of the second (either may be null).
CEnum* cenum(CEnum* first, CEnum* second);

// Handler paths: ids ended by 0xFFFFFFFF, allocated with new[].
unsigned int* path(unsigned int a);
unsigned int* path(unsigned int a, unsigned int b);
unsigned int* path(unsigned int a, unsigned int b, unsigned int c, unsigned int d);
unsigned int* copyU32List(const unsigned int* list);

// Reads an enumeration node of a descriptor file. A node that cannot be used
// (no type, an unknown type, a bad static map, nesting too deep) is logged
// and refused: the result is null and the field has no list.
CEnum* createEnum(const JSNode* node);
