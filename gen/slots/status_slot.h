#pragma once
// "status": live device state beside an object, as a sub-object of a
// read-only type of its own (made from the slot's children). The sub-object
// is polled at a path with a command while the object's form is open, or,
// with "cmdgetall", taken from the device's table of status objects by the
// owner's id. Its slots show in the owner's form.
#include <stdint.h>

#include "gen/slots/poll_keys.h"
#include "gen/slots/slot.h"

class CMap;
class IObject;
struct JSNode;

const uint32_t STATUS_POLL_MS = 2000;

class SStatus : public Slot {
public:
    SStatus();
    ~SStatus() override;
    void setup(const JSNode* node);
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    void release() override;
    // Its type and path are its set's and the type goes whole with it
    // (CType::noteGoesWhole): every way to the type after the load (a
    // sub-object, a view, a column, a slot of it) marks the status pane to
    // be visited, as its type reads only its own slots' marks.
    bool holdsOnlySetObjects() const override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    // With a status table: the status type's columns beside the owner's,
    // each row showing the status object of its id.
    void addColumn(Skin* skin, ITablePane* pane) override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    // The status sub-object of an object record (made when there is none).
    void* remap(void* record) override;
    Slot* lookupSlot(const char* slotName) override;

    CMap* statusType() const { return type; }
    const uint32_t* statusPath() const { return poll.path(); }

    // "path" (null until given or realized), "cmd", "autorefresh" (0: read
    // once).
    PollKeys poll;
    uint32_t getAllCommand; // NO_STATUS_TABLE: polled, not read from a table

private:
    CMap* type; // owned
    bool typeUsable;
};

const uint32_t NO_STATUS_TABLE = 0xFFFFFFFFu;

Slot* makeStatusSlot(const JSNode* node);
