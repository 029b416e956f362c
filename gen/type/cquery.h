#pragma once
// The query kind: a device search. The type's own slots ("request") make the
// query record; the slots of "c" make the result rows (a read-only table
// kind) and those of "status" the status record.
#include <stdint.h>

#include "api/container/object_query.h"
#include "gen/type/cmap.h"

struct JSNode;

class CQuery : public CType {
public:
    CQuery();
    ~CQuery() override;

    bool readQueryKey(const JSNode* child);
    void read(const JSNode* node);

    // Code builders: `reply` sends the slots added after it to the result
    // rows; before it they go to the query's own request.
    CQuery& reply();
    // Slots after status() go to the status record.
    CQuery& status();
    CQuery& path(uint32_t first, uint32_t second, uint32_t third = PATH_END);
    using CType::add;
    CQuery& add(Slot& slot);
    // Adds the slot whatever the bool says (the type owns it).
    CQuery& add(bool when, Slot& slot);
    CQuery& add(SlotCondition& condition);
    CQuery& add(const SlotList& list);
    // The naming and icons of the type the slots go to.
    CQuery& iconOn(const char* slotName);
    CQuery& icon(int iconIndex, unsigned int value);
    CQuery& icons(CIconList& list);
    CQuery& name(const char* name, const char* slotName, const char* prefix);
    CQuery* asQuery() override { return this; }

    bool realize() override;
    // Makes the query once.
    void init() override;
    void release() override;
    // Listed in a table window: an entry that opens the type's window.
    void attachToWindow(IWindow* window) override;
    IWindow* open(bool embedded) override;
    IWindow* createWindow(IObject* object, bool embedded) override;
    IObject* currentObject() override { return query ? query->getQueryObject() : nullptr; }
    IObject* objectById(uint32_t id) override;

    // A new query with the type's settings over new records.
    IObjectQuery* createQuery();

    IObjectQuery* getObjectQuery() const { return query.get(); }
    CMap* resultType() const { return results; }
    CType* statusType() const { return statuses; }
    uint32_t limit() const { return autolimit; }
    bool autoClose() const { return autoclose; }
    bool autoScroll() const { return autoscroll; }
    bool isOrdered() const { return ordered; }
    bool isNonPublic() const { return nonpublic; }
    // Without a start command and without polling: one "Get", no "Stop".
    bool isOneShot() const { return startcmd == NO_COMMAND && autorefresh == 0; }

private:
    Reference<IObjectQuery> query;
    CMap* results;
    CType* statuses;
    CType* addTarget;
    bool nonpublic;
    bool ordered;
    uint32_t autolimit;
    bool autoclose;
    bool autoscroll;
    uint32_t startcmd;
    uint32_t cancelcmd;
    uint32_t getallcmd;
    uint32_t autorefresh;
    uint32_t refreshfilter;
};

CType* readQueryType(const JSNode* node);
CQuery& cquery(const char* title);
