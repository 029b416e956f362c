#pragma once
// The link slot ("hyperlink"): a u32 id of an object of the map under
// "path", shown by that object's name as a link that opens it. A link
// without its path is refused.
#include <stdint.h>

#include "gen/slots/slot.h"

class CEnum;
struct JSNode;

class SHyperlink : public ATextSlot {
public:
    SHyperlink() : path(nullptr), objects(nullptr) {}
    ~SHyperlink() override;
    // Its path is a cut of its set and its map's list an object of it (made
    // at realize), until a window asks for the list (shownObjects).
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);
    SHyperlink& id(nv::u32_id field);

    void realize(SlotMaster* master) override;
    void release() override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    // New records link to no object (0xFFFFFFFF).
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    unsigned int* path; // gen/slots/slot_path.h; null when not given
    CEnum* objects;     // owned: the linked map's objects by id, made at realize

private:
    // The objects' enumeration for a convertor or view: made after the
    // load, it is of no set, so the slot's type must visit the slot.
    IEnum* shownObjects();
};
