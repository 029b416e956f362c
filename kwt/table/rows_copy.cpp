/*
 * Answers a copy request by reading the selection, turning it into text and storing that as wide
 * characters. Each failing step returns false before the data object is touched.
 */
#include "kwt/table/rows_copy.h"

#include <stdlib.h>
#include <wchar.h>

#include "kwt/clipboard/clipboard_data.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/table/itable.h"
#include "kwt/table/rows_text.h"
#include "kwt/window/wide_text.h"

namespace {

class RowsCopyHooks : public ICopyHooks {
public:
    explicit RowsCopyHooks(ITable* table) : table(table) {}
    bool copy(IBase*, IDataObject* data) override
    {
        vector<uint32_t> ids;
        if (!table->getSelection(ids))
            return false;
        string text = rowsText(table->model(), ids);
        if (text.empty())
            return false;
        wchar_t* wide = toWide(text);
        if (!wide)
            return false;
        // The size counts the terminating null, which CF_UNICODETEXT requires: "ab" is three
        // characters, 6 bytes with Windows' 2-byte wchar_t.
        const unsigned int bytes = static_cast<unsigned int>((wcslen(wide) + 1) * sizeof(wchar_t));
        bool set = setData(data, CF_UNICODETEXT, wide, bytes);
        // Freed whether or not setData succeeded, hence the saved result.
        free(wide);
        return set;
    }
    bool commit(IDataObject*) override { return true; }
    void dataReleased() override {}

private:
    ITable* table; // the table's owner holds the table and these hooks
};

} // namespace

ICopyHooks* createRowsCopyHooks(ITable* table) { return new RowsCopyHooks(table); }
