#pragma once
// A plain list of objects that a tool window builds itself, shown by a table
// pane like a map's objects: an object's id is its index in the list.
// Nothing is sent to a device.
#include <stdint.h>

#include "api/object/object.h"
#include "foundation/vector.h"
#include "kwt/table/table_data.h"

class TableData : public ITableData {
public:
    TableData() {}
    ~TableData() override;

    IObject* getObject(uint32_t index) override;
    uint32_t indexOf(IObject* object) override { return object ? object->getID() : NONE; }
    uint32_t nextIndex(IObject* object) override;
    uint32_t parentIndexOf(IObject*) override { return NONE; }
    uint32_t positionOf(IObject*) override { return NONE; }
    uint32_t count() override { return objects.size(); }
    IObjectIterator* iterate() override;
    string getEmptyMessage(bool* offerShowAll) override;
    string getPlaceholder() override { return string(); }
    void showAll() override {}
    void getRowInfo(IObject* object, RowInfo& info) override;
    string getComment(IObject*) override { return string(); }
    void getNotes(IObject*, vector<string>&) override {}
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;
    void setFilters(const vector<FilterPredicate*>&) override {}
    void* cast(unsigned int id) override;

    // Appends the object (held), whose id becomes its index; an added event.
    void add(IObject* object);
    // Releases every object; one reset event.
    void clear();

private:
    void tell(uint32_t type, uint32_t index);

    vector<IObject*> objects;         // counted
    vector<EventListener*> listeners; // counted
};

TableData* createTableData();
