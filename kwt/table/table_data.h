#pragma once
// A row source of the table (type id 205). The primary source decides which
// objects are rows; further sources supply related objects, matched by index.
// Changes arrive at the listeners as enumeration events: 0 added, 1 changed,
// 2 removed, 3 moved (each with the object's index), 4 and 5 everything.
// A type 4 event that offers IAppendedRows (through cast) says more: only
// those objects came, at the end of the source's order.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "foundation/vector.h"
#include "kwt/model/filter_predicate.h"
#include "kwt/model/iobject.h"

class EventListener;
struct RowInfo;

class IObjectIterator : public virtual IBase {
public:
    virtual ~IObjectIterator() {}
    // The next object, null at the end.
    virtual IObject* next() = 0;
    // Up to room next objects into out, how many (0 at the end): a reload
    // reads its source a block per call instead of a call per object. An
    // iterator that holds its objects in a list answers this itself.
    virtual uint32_t nextBlock(IObject** out, uint32_t room)
    {
        uint32_t n = 0;
        for (IObject* o; n < room && (o = next()) != nullptr;)
            out[n++] = o;
        return n;
    }
};

// What a reload reads of a row besides its object: the id in the source
// (NONE leaves the object out), whether a comment line shows above it and
// how many note lines below it.
struct RowShape {
    uint32_t id;
    uint32_t commentLines;
    uint32_t noteLines;
};

// A source that loads page by page sends one reset per page: a listener that
// knows this interface takes the page's objects alone instead of re-reading
// the source, so that a load costs by its objects, not by pages times rows.
// Since the previous event, nothing changed but these objects' arrival, in
// this order, after every object the source held before.
class IAppendedRows : public virtual IBase {
public:
    enum : unsigned int { TYPE_ID = TYPE_ID_APPENDED_ROWS };
    virtual ~IAppendedRows() {}
    virtual const vector<uint32_t>& appendedIndexes() = 0;
};

class ITableData : public virtual IBase {
public:
    enum : unsigned int { TYPE_ID = TYPE_ID_TABLE_DATA, NONE = 0xFFFFFFFFu };
    virtual ~ITableData() {}
    virtual IObject* getObject(uint32_t index) = 0;
    virtual uint32_t indexOf(IObject* object) = 0;
    virtual uint32_t nextIndex(IObject* object) = 0;
    virtual uint32_t parentIndexOf(IObject* object) = 0;
    virtual uint32_t positionOf(IObject* object) = 0;
    virtual uint32_t count() = 0;
    virtual IObjectIterator* iterate() = 0;
    virtual string getEmptyMessage(bool* offerShowAll) = 0;
    virtual string getPlaceholder() = 0;
    virtual void showAll() = 0;
    virtual void getRowInfo(IObject* object, RowInfo& info) = 0;
    virtual string getComment(IObject* object) = 0;
    virtual void getNotes(IObject* object, vector<string>& notes) = 0;
    // The shapes of count objects, one block per call, so that a reload
    // costs about a call per row (its filter's) and not five. comments false:
    // commentLines is left 0 (the table shows comments inline then). The
    // default asks indexOf, getComment and getNotes object by object; a source
    // that holds its rows' shapes cheaper answers this itself, with the same
    // answers.
    virtual void shapeRows(IObject* const* objects, uint32_t count, bool comments, RowShape* out)
    {
        vector<string> notes;
        for (uint32_t i = 0; i < count; ++i) {
            out[i].id = indexOf(objects[i]);
            out[i].commentLines = comments && !getComment(objects[i]).empty() ? 1 : 0;
            notes.clear();
            getNotes(objects[i], notes);
            out[i].noteLines = notes.size();
        }
    }
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    virtual void setFilters(const vector<FilterPredicate*>& filters) = 0;
};
