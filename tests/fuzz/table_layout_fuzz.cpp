// A table's stored layout comes from the settings file, any bytes: restoring
// "mode", "cols" and "order" must not crash, must keep the system columns
// first and "Comment" last with every column once, and what the table then
// writes must restore the same widths, visibility and keys by name.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kwt/persist/settings_message.h"
#include "kwt/table/table_model.h"

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

class QuietHost : public ITableHost {
public:
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};

class PlainColumn : public IColumnData {
public:
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
    bool alwaysHasValue() override { return true; }
    bool hasValue(IObject*) override { return true; }
    string getText(IObject*) override { return string(); }
    bool less(IObject*, IObject*) override { return false; }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return 0xFFFFFFFFu; }
    string getCategoryName(IObject*) override { return string(); }
    IFont* getFont(IObject*) override { return nullptr; }
};

// "ab" and "bd" share a hash, "P" has no column data.
void addColumns(TableModel& m, PlainColumn* data)
{
    m.enableComments(true);
    m.addFilterColumn("P", nullptr);
    for (const char* name : {"A", "ab", "B", "bd", "C", "D"})
        m.addColumn(data, name, 40, "", true, nullptr, false);
}

struct Shape {
    std::vector<std::string> names;
    std::vector<uint32_t> widths;
    std::vector<int> visible;
    std::vector<std::string> keys;
};

Shape shapeOf(const TableModel& m)
{
    Shape s;
    for (uint32_t i = 0; i < m.columnCount(); ++i) {
        s.names.push_back(m.column(i)->name.c_str());
        s.widths.push_back(m.column(i)->width);
        s.visible.push_back(m.column(i)->visible);
    }
    for (const SortKey* k = m.sortKeys(); k; k = k->next)
        s.keys.push_back(std::string(k->column->name.c_str()) + (k->ascending ? "+" : "-"));
    return s;
}

string slice(const uint8_t* data, size_t size, size_t& at)
{
    if (at >= size)
        return string();
    size_t n = data[at++];
    if (n > size - at)
        n = size - at;
    string out(reinterpret_cast<const char*>(data + at), static_cast<uint32_t>(n));
    at += n;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    string mode = slice(data, size, at);
    string cols = slice(data, size, at);
    string order = slice(data, size, at);

    Reference<PlainColumn> plain(new PlainColumn());
    QuietHost host;
    TableModel first(false, &host);
    addColumns(first, plain);
    Reference<IMessage> settings(createMessage());
    settings->set("mode", mode);
    settings->set("cols", cols);
    settings->set("order", order);
    first.restoreLayout(settings);

    Shape restored = shapeOf(first);
    const char* system[] = {"#", "", "_name", "_value"};
    for (uint32_t i = 0; i < 4; ++i)
        check(restored.names[i] == system[i]);
    check(restored.names.back() == "Comment");
    check(restored.names.size() == 12);
    for (uint32_t i = 4; i + 1 < restored.names.size(); ++i) {
        for (uint32_t j = i + 1; j < restored.names.size(); ++j)
            check(restored.names[i] != restored.names[j]);
    }

    // What the table writes now restores to the same table; the modes are
    // left out (a damaged "mode" may have asked for what this table refuses).
    Reference<IMessage> again(createMessage());
    first.saveLayout(again);
    again->remove("mode");
    TableModel second(false, &host);
    addColumns(second, plain);
    second.restoreLayout(again);
    Shape copied = shapeOf(second);
    // The same columns; their order may differ after some move sequences,
    // since a column re-anchored on a moved neighbour writes no pair.
    std::vector<std::string> a(restored.names), b(copied.names);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    check(a == b);
    // Colliding names share their records (both apply to the first of
    // them), so only the other columns are bound to match.
    bool keysCollide = false;
    for (const auto& k : restored.keys)
        keysCollide |= k == "ab+" || k == "ab-" || k == "bd+" || k == "bd-";
    if (!keysCollide)
        check(copied.keys == restored.keys);
    for (uint32_t i = 4; i + 1 < restored.names.size(); ++i) {
        const std::string& name = restored.names[i];
        if (name == "ab" || name == "bd")
            continue;
        uint32_t j = 4;
        while (copied.names[j] != name)
            ++j;
        check(copied.widths[j] == restored.widths[i]);
        check(copied.visible[j] == restored.visible[i]);
    }
    return 0;
}
