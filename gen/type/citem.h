#pragma once
// The single-object kind ("item"): one device object that is no row of a
// table, mirrored by an object holder at the type's path and opened as a
// form on that holder. Its keys choose the holder's commands and polling;
// with a predicate the holder is made only once the session's update found
// the predicate true.
#include <stdint.h>

#include "api/container/object_holder.h"
#include "gen/type/ctype.h"

struct JSNode;

class CItem : public CType {
public:
    // A key that was not given.
    static const uint32_t NOT_GIVEN = 0xFFFFFFFEu;

    CItem();

    // The item's own keys; false for another key.
    bool readItemKey(const JSNode* child);
    void read(const JSNode* node);

    // Code builder: the path of two or three ids.
    CItem& path(uint32_t first, uint32_t second, uint32_t third = PATH_END);
    bool realize() override;
    // Makes the holder when the type has no predicate.
    void init() override;
    // Once per session: makes the holder when the predicate holds, and
    // subscribes it with "autostart".
    void update() override;
    void release() override;
    // Listed in a table window: an entry that opens the type's window.
    void attachToWindow(IWindow* window) override;
    IWindow* open(bool embedded) override;
    // The holder's object (made when needed); null for a type whose
    // predicate has not been found true.
    IObject* currentObject() override;

    // A slot's own item: polled every periodMs (0: fetched once) with the
    // command (NOT_GIVEN: the holder's own), its holder kept out of the
    // holder registry.
    void ownItem(uint32_t periodMs, uint32_t command)
    {
        autorefresh = periodMs;
        getcmd = command;
        unregistered = true;
    }

    ObjectHolder* getHolder() const { return holder.get(); }
    uint32_t getCommand() const { return getcmd; }
    uint32_t setCommand() const { return setcmd; }
    uint32_t refreshPeriod() const { return autorefresh; }
    bool autoStart() const { return autostart; }

protected:
    // Without a holder (its record is of no set).
    bool holdsOnlySetObjects() const override { return !holder && ownPartsOfSet(); }

private:
    void makeHolder();

    Reference<ObjectHolder> holder;
    bool updated;
    uint32_t autorefresh;
    uint32_t refreshfilter;
    uint32_t setcmd;
    uint32_t getcmd;
    bool autostart;
    bool unregistered;
};

// The reader "item" of createType.
CType* readItemType(const JSNode* node);
// New types titled by the text.
CItem& citem(const char* title);
