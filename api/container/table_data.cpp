/*
 * Holds objects in the order they were added and tells its listeners when the list grows or is
 * emptied. add gives an object its index as id, and nextIndex works from that id alone. Objects
 * and listeners are plain pointers counted by hand, so what puts one in a list adds a reference
 * and what takes it out releases it.
 */
#include "api/container/table_data.h"

#include "api/container/object_row_info.h"
#include "foundation/event.h"
#include "kwt/model/enum_event.h"
#include "kwt/table/row_info.h"

namespace {

// A cursor over the list: it holds the list, so the list outlives it.
class Cursor : public IObjectIterator {
public:
    explicit Cursor(TableData* list) : list(list) {}
    // The count is read at each step, so objects added during the walk are still reached.
    IObject* next() override { return position < list->count() ? list->getObject(position++) : nullptr; }

private:
    Reference<TableData> list;
    uint32_t position = 0;
};

} // namespace

TableData* createTableData() { return new TableData; }

TableData::~TableData()
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
    for (uint32_t i = 0; i < objects.size(); ++i)
        objects[i]->release();
}

IObject* TableData::getObject(uint32_t index) { return index < objects.size() ? objects[index] : nullptr; }

uint32_t TableData::nextIndex(IObject* object)
{
    if (!object || object->getID() == NONE)
        return NONE;
    // In a list of 3, id 1 gives 2 and id 2 gives NONE.
    const uint32_t next = object->getID() + 1;
    return next < objects.size() ? next : NONE;
}

IObjectIterator* TableData::iterate() { return new Cursor(this); }

string TableData::getEmptyMessage(bool* offerShowAll)
{
    if (offerShowAll)
        *offerShowAll = false;
    return string();
}

void TableData::getRowInfo(IObject* object, RowInfo& info) { fillRowInfo(object, info); }

void TableData::addListener(EventListener* listener)
{
    listener->addRef();
    listeners.add(listener);
}

void TableData::removeListener(EventListener* listener)
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        if (listeners[i] == listener) {
            listeners.erase(listeners.begin() + i);
            listener->release();
            return;
        }
}

void* TableData::cast(unsigned int id) { return id == TYPE_ID ? static_cast<ITableData*>(this) : nullptr; }

void TableData::tell(uint32_t type, uint32_t index)
{
    Reference<TableData> self(this);
    Reference<IEvent> event(createEnumEvent(type, index, false));
    // A listener may leave while it hears the event: tell those of now.
    vector<EventListener*> now = listeners;
    // All are counted before the first call, so a listener that an earlier one removes is still
    // alive at its turn. It hears this event all the same.
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->addRef();
    for (uint32_t i = 0; i < now.size(); ++i) {
        now[i]->onEvent(event);
        now[i]->release();
    }
}

void TableData::add(IObject* object)
{
    if (!object)
        return;
    const uint32_t index = objects.size();
    object->addRef();
    // The id is set and the object stored before the event, so a listener can look it up by the
    // index it is told.
    object->setID(index);
    objects.add(object);
    tell(0, index);
}

void TableData::clear()
{
    // The list is emptied before the first release, so code that runs when an object dies does not
    // find released pointers in it.
    vector<IObject*> gone = objects;
    objects.clear();
    for (uint32_t i = 0; i < gone.size(); ++i)
        gone[i]->release();
    tell(4, NONE);
}
