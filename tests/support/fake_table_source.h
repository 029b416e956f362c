#pragma once
// A row source for table tests: records kept by id, an order of ids that
// nextIndex, positionOf and iterate follow, and events fired as a device
// table's would be. An object's address is its record's base. A removed
// record is freed before the event is fired, so a table that touched it
// would read freed memory.
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/base.h"
#include "kwt/model/event_source.h"
#include "kwt/model/filter_factory.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"
#include "kwt/table/table_model.h"

struct FakeRecord {
    explicit FakeRecord(uint32_t key = 0, uint32_t group = 0, uint32_t parent = 0xFFFFFFFFu)
        : key(key), group(group), parent(parent)
    {
    }
    uint32_t key = 0;
    uint32_t group = 0;
    uint32_t parent = 0xFFFFFFFFu;
    uint32_t notes = 0;
    std::string comment;
};

inline IObject* asObject(FakeRecord* r) { return reinterpret_cast<IObject*>(r); }
inline const FakeRecord* asRecord(const void* o) { return static_cast<const FakeRecord*>(o); }

class FakeTableSource : public ITableData {
public:
    FakeTableSource();
    ~FakeTableSource() override;
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<ITableData*>(this) : nullptr; }

    // Changes without events, then the event alone.
    FakeRecord* put(uint32_t id, const FakeRecord& record, uint32_t position);
    void erase(uint32_t id);
    void reposition(uint32_t id, uint32_t position);
    void fire(uint32_t type, uint32_t index);

    // The usual change and its event.
    FakeRecord* add(uint32_t id, const FakeRecord& record, uint32_t position = 0xFFFFFFFFu);
    void change(uint32_t id, const FakeRecord& record);
    void remove(uint32_t id);
    void move(uint32_t id, uint32_t position);
    // Puts the records at the end in the given order, then fires one reset
    // that names them as appended (as a map does after a page).
    void appendAll(const std::vector<std::pair<uint32_t, FakeRecord>>& added);

    FakeRecord* record(uint32_t id) const { return id < records.size() ? records[id] : nullptr; }
    const std::vector<uint32_t>& ids() const { return order; }
    uint32_t listenerCount() { return events->size(); }
    std::string emptyMessage;
    bool ordered = true;

    IObject* getObject(uint32_t index) override;
    uint32_t indexOf(IObject* object) override;
    uint32_t nextIndex(IObject* object) override;
    uint32_t parentIndexOf(IObject* object) override;
    uint32_t positionOf(IObject* object) override;
    uint32_t count() override { return static_cast<uint32_t>(order.size()); }
    IObjectIterator* iterate() override;
    string getEmptyMessage(bool* offerShowAll) override;
    string getPlaceholder() override { return string(); }
    void showAll() override {}
    void getRowInfo(IObject*, RowInfo&) override {}
    string getComment(IObject* object) override;
    void getNotes(IObject* object, vector<string>& notes) override;
    void addListener(EventListener* listener) override { events->addListener(listener); }
    void removeListener(EventListener* listener) override { events->removeListener(listener); }
    void setFilters(const vector<FilterPredicate*>& filters) override { lastFilterCount = filters.size(); }
    uint32_t lastFilterCount = 0xFFFFFFFFu;
    // How often a reader walked every object.
    uint32_t iterations = 0;
    // Above 0: the iterator gives at most this many objects a block and the
    // source answers the rows' shapes itself, as a source that reads in
    // blocks does; 0 leaves both to the interface's one-by-one defaults.
    uint32_t blockSize = 0;
    void shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out) override;

private:
    std::vector<FakeRecord*> records;
    std::unordered_map<const FakeRecord*, uint32_t> idByRecord;
    std::vector<uint32_t> order;
    Reference<EventSource> events;
};

// A column over the record's key: ordered by key, grouped by the group
// field, with a value when the key is not a multiple of three.
class KeyColumnData : public IColumnData {
public:
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
    bool alwaysHasValue() override { return always; }
    bool hasValue(IObject* row) override { return always || asRecord(row)->key % 3 != 0; }
    string getText(IObject* row) override { return string(asRecord(row)->key); }
    bool less(IObject* a, IObject* b) override { return asRecord(a)->key < asRecord(b)->key; }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject* row) override { return asRecord(row)->group; }
    string getCategoryName(IObject* row) override { return string(asRecord(row)->group); }
    IFont* getFont(IObject*) override { return nullptr; }
    bool always = false;
};

// The same over the group field.
class GroupColumnData : public KeyColumnData {
public:
    bool less(IObject* a, IObject* b) override { return asRecord(a)->group < asRecord(b)->group; }
    string getText(IObject* row) override { return string(asRecord(row)->group); }
};

// Keeps records whose key modulo the divisor is not the remainder.
class KeyPredicate : public FilterPredicate {
public:
    KeyPredicate(uint32_t divisor, uint32_t remainder) : divisor(divisor), remainder(remainder) {}
    bool test(const void* record) override { return asRecord(record)->key % divisor != remainder; }
    uint32_t divisor;
    uint32_t remainder;
};

// Reads decimal keys: "key is not n" keeps rows whose key differs.
class KeyFilterFactory : public FilterFactory {
public:
    void listOperators(vector<unsigned int>& codes) override { codes.add(3); }
    FilterPredicate* makePredicate(unsigned int, const string& operand) override
    {
        std::string text(operand.c_str());
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return nullptr;
        return new KeyPredicate(1000000, static_cast<uint32_t>(std::stoul(text)));
    }
    IEnum* operandEnum() override { return names; }
    bool hasHardFilter() override { return hard; }
    IEnum* names = nullptr;
    bool hard = false;
};

// A table host with nothing to hear, where no window stands behind the model.
struct QuietTableHost : ITableHost {
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};
