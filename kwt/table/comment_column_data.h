#pragma once
// The "Comment" column's data: the primary source's comment of each row. It
// has a value only while comments show inline; drawing is left to the
// windowed side, which derives from it.
#include "foundation/vector.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"

class CommentColumnData : public IColumnData {
public:
    // The sources vector and the flag belong to the table and outlive this.
    CommentColumnData(const vector<Reference<ITableData>>& sources, const bool& inlineComments)
        : sources(sources), inlineComments(inlineComments)
    {
    }

    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject* row) override { return inlineComments && !getText(row).empty(); }
    string getText(IObject* row) override { return sources.empty() ? string() : sources[0]->getComment(row); }
    bool less(IObject* a, IObject* b) override { return getText(a).compare(getText(b)) < 0; }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return 0xFFFFFFFFu; }
    string getCategoryName(IObject*) override { return string(); }

private:
    const vector<Reference<ITableData>>& sources;
    const bool& inlineComments;
};
