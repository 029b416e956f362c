/*
 * Serves table rows from memory. Records sit in a vector indexed by id, a second vector holds the
 * ids in row order, and a map leads from a record's address back to its id; put() and erase() keep
 * the three in step. The public changes alter this state first and then fire an event, so
 * listeners already see the new state.
 */
#include "tests/support/fake_table_source.h"

#include <algorithm>

#include "kwt/model/enum_event.h"

namespace {

// Reads the order afresh on every step, so erasing an id already passed shifts the rest down and
// one is skipped. The reference keeps the source alive while the iterator exists.
class FakeIterator : public IObjectIterator {
public:
    FakeIterator(FakeTableSource* source) : source(source) {}
    IObject* next() override
    {
        const std::vector<uint32_t>& ids = source->ids();
        return at < ids.size() ? source->getObject(ids[at++]) : nullptr;
    }
    uint32_t nextBlock(IObject** out, uint32_t room) override
    {
        if (source->blockSize == 0)
            return IObjectIterator::nextBlock(out, room);
        uint32_t n = 0;
        // Both limits are tested before next(), so no object is taken and then lost. With
        // blockSize 4 and room 10, ten rows come as 4, 4 and 2.
        for (IObject* o; n < room && n < source->blockSize && (o = next()) != nullptr;)
            out[n++] = o;
        return n;
    }
    Reference<FakeTableSource> source;
    size_t at = 0;
};

} // namespace

FakeTableSource::FakeTableSource() : events(createEventSource()) {}

FakeTableSource::~FakeTableSource()
{
    for (FakeRecord* r : records)
        delete r;
}

FakeRecord* FakeTableSource::put(uint32_t id, const FakeRecord& record, uint32_t position)
{
    // Unused ids below the new one become null slots: id 5 in an empty source makes six slots.
    if (records.size() <= id)
        records.resize(id + 1, nullptr);
    // A known id is overwritten in place: its address and its place in the order stay, and
    // position is ignored.
    if (records[id]) {
        *records[id] = record;
        return records[id];
    }
    records[id] = new FakeRecord(record);
    idByRecord[records[id]] = id;
    // Positions past the end mean the end, which is how the default 0xFFFFFFFF appends.
    if (position > order.size())
        position = static_cast<uint32_t>(order.size());
    order.insert(order.begin() + position, id);
    return records[id];
}

void FakeTableSource::erase(uint32_t id)
{
    if (id >= records.size() || !records[id])
        return;
    // The address must leave the map along with the record, since a later record may be allocated
    // there.
    idByRecord.erase(records[id]);
    delete records[id];
    records[id] = nullptr;
    order.erase(std::find(order.begin(), order.end(), id));
}

void FakeTableSource::reposition(uint32_t id, uint32_t position)
{
    auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end())
        return;
    // The position counts in the order without the id: moving 4 to position 1 in 4, 7, 9 gives 7,
    // 4, 9.
    order.erase(at);
    if (position > order.size())
        position = static_cast<uint32_t>(order.size());
    order.insert(order.begin() + position, id);
}

// The callers below pass type 0 for an add, 1 for a change, 2 for a removal and 3 for a move.
void FakeTableSource::fire(uint32_t type, uint32_t index)
{
    Reference<IEvent> e(createEnumEvent(type, index, false));
    events->fire(e);
}

FakeRecord* FakeTableSource::add(uint32_t id, const FakeRecord& record, uint32_t position)
{
    FakeRecord* r = put(id, record, position);
    fire(0, id);
    return r;
}

void FakeTableSource::change(uint32_t id, const FakeRecord& record)
{
    if (id < records.size() && records[id]) {
        *records[id] = record;
        fire(1, id);
    }
}

void FakeTableSource::remove(uint32_t id)
{
    // The event is fired even for an unknown id, whereas change() stays silent then.
    erase(id);
    fire(2, id);
}

void FakeTableSource::move(uint32_t id, uint32_t position)
{
    reposition(id, position);
    fire(3, id);
}

namespace {

// A type 4 event without a single index; listeners reach the appended ids by casting to
// IAppendedRows.
class AppendedEvent : public IEnumEvent, public IAppendedRows {
public:
    explicit AppendedEvent(const vector<uint32_t>& added) : ids(added) {}
    EventType getType() override { return 4; }
    unsigned int getValue() override { return 0xFFFFFFFFu; }
    bool getFlag() override { return false; }
    const vector<uint32_t>& appendedIndexes() override { return ids; }
    void* cast(unsigned int id) override
    {
        return id == IAppendedRows::TYPE_ID ? static_cast<IAppendedRows*>(this) : nullptr;
    }

private:
    vector<uint32_t> ids;
};

} // namespace

void FakeTableSource::appendAll(const std::vector<std::pair<uint32_t, FakeRecord>>& added)
{
    vector<uint32_t> ids;
    for (const auto& a : added) {
        put(a.first, a.second, 0xFFFFFFFFu);
        ids.add(a.first);
    }
    Reference<IEvent> e(new AppendedEvent(ids));
    events->fire(e);
}

IObject* FakeTableSource::getObject(uint32_t index)
{
    return index < records.size() && records[index] ? asObject(records[index]) : nullptr;
}

uint32_t FakeTableSource::indexOf(IObject* object)
{
    // Records are found by address, as an object map finds its objects.
    auto found = idByRecord.find(reinterpret_cast<const FakeRecord*>(object));
    return found == idByRecord.end() ? 0xFFFFFFFFu : found->second;
}

uint32_t FakeTableSource::nextIndex(IObject* object)
{
    uint32_t id = indexOf(object);
    auto at = std::find(order.begin(), order.end(), id);
    // An unknown object has id 0xFFFFFFFF, which is not found in the order, so it ends here like
    // the last row. In 4, 7, 9 the record after 7 is 9.
    if (at == order.end() || at + 1 == order.end())
        return 0xFFFFFFFFu;
    return *(at + 1);
}

// Reads through the address without a lookup, so the object must be a live record.
uint32_t FakeTableSource::parentIndexOf(IObject* object) { return reinterpret_cast<const FakeRecord*>(object)->parent; }

uint32_t FakeTableSource::positionOf(IObject* object)
{
    // Clearing `ordered` withholds positions only; nextIndex() and iterate() still follow the
    // order.
    if (!ordered)
        return 0xFFFFFFFFu;
    auto at = std::find(order.begin(), order.end(), indexOf(object));
    return at == order.end() ? 0xFFFFFFFFu : static_cast<uint32_t>(at - order.begin());
}

IObjectIterator* FakeTableSource::iterate()
{
    ++iterations;
    return new FakeIterator(this);
}

string FakeTableSource::getEmptyMessage(bool* offerShowAll)
{
    if (offerShowAll)
        *offerShowAll = false;
    return string(emptyMessage.c_str());
}

string FakeTableSource::getComment(IObject* object)
{
    return string(reinterpret_cast<const FakeRecord*>(object)->comment.c_str());
}

void FakeTableSource::shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out)
{
    if (blockSize == 0) {
        ITableData::shapeRows(objects, count, comments, out);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const FakeRecord* r = asRecord(objects[i]);
        out[i].id = indexOf(objects[i]);
        out[i].commentLines = comments && !r->comment.empty() ? 1 : 0;
        // The same count drives getNotes(), so the shape and the notes agree.
        out[i].noteLines = r->notes;
    }
}

void FakeTableSource::getNotes(IObject* object, vector<string>& notes)
{
    for (uint32_t i = 0; i < reinterpret_cast<const FakeRecord*>(object)->notes; ++i)
        notes.add(string("note"));
}
