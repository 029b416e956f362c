/*
 * Gives the loader's tests plain functions over a table's selector, its groups and its rows; a
 * missing group map ends in the not-found id, and a missing object map drops the row.
 */
#include "tests/app/loader_table_probe.h"

#include "api/container/object_map.h"
#include "app/loader/loader_table.h"
#include "gen/table_window/table_pane.h"

IComboBox* tableChoice(LoaderTable* table) { return table->tablePane()->getValueSelector(); }

uint32_t groupIdOf(LoaderTable* table, const char* name)
{
    ObjectMap* groups = table->groupMap();
    vector<uint32_t> ids;
    if (groups)
        groups->collectIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* object = groups->findObject(ids[i]);
        if (!object)
            continue;
        // The object is packed into a fresh message to read its name, and the first match ends the
        // search.
        nv::message m;
        groups->packObject(m, object);
        if (m.getString(STD_NAME | nv::FIELD_STRING, string()) == name)
            return ids[i];
    }
    return 0xFFFFFFFFu;
}

void applyRow(LoaderTable* table, const nv::message& row)
{
    if (ObjectMap* map = table->map())
        map->applyObject(row, false);
}
