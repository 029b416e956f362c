#include "gen/type/icon_list.h"

#include "foundation/hook.h"
#include "foundation/object_set.h"

namespace {
TypeIconSource installed = nullptr;
}

TypeIconSource setTypeIconSource(TypeIconSource source) { return exchangeHook(installed, source); }

CIconList::CIconList() : madeInSet(ObjectSet::isOpen()) {}

CIconList& CIconList::add(uint32_t iconIndex, uint32_t value)
{
    // The first block with the list's set while one is open; it grows there
    // while the set is.
    if (!entries.capacity())
        reserve(1);
    entries.add(Entry{nullptr, iconIndex, value});
    return *this;
}

IIcon* CIconList::lookup(uint32_t value)
{
    for (uint32_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.value != value)
            continue;
        if (!e.icon && installed)
            e.icon = installed(e.iconIndex);
        return e.icon;
    }
    return nullptr;
}
