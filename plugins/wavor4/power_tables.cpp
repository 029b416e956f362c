/*
 * Turns flat vectors of numbers into rows of a host container, one row for each complete group.
 * The constructors create the container from the row type, so buildPowerRowTypes has to run first;
 * without a type there is no container and refresh returns at once. Refresh reads the vector
 * through the pointer given at construction, so the vector must outlive the view.
 */
#include "plugins/wavor4/power_tables.h"

#include <string.h>

#include "plugins/wavor4/power_rows.h"

PLUGIN_BEGIN

namespace {

const unsigned int NO_ID = 0xFFFFFFFFu;
const uint32_t POWER_GROUP = 4;
const uint32_t STRENGTH_GROUP = 3;

IObjectMap* containerOf(CMap* rowType) { return rowType ? rowType->createContainer() : nullptr; }

// The slots of a row type, resolved on the first row.
struct RowSlots {
    explicit RowSlots(const char* const* names, uint32_t count) : names(names), count(count) {}
    // The names are looked up once, on the first row given, so one RowSlots must serve rows of a
    // single type. An index out of range gives null, which setValue ignores.
    Slot* at(IObject* row, uint32_t i)
    {
        if (!resolved) {
            for (uint32_t n = 0; n < count && n < MOST; ++n) {
                ASlotRef ref = {names[n], nullptr};
                slots[n] = ref.lookupSlot(row);
            }
            resolved = true;
        }
        return i < count && i < MOST ? slots[i] : nullptr;
    }
    static const uint32_t MOST = 4;
    const char* const* names;
    uint32_t count;
    Slot* slots[MOST] = {nullptr, nullptr, nullptr, nullptr};
    bool resolved = false;
};

// A row's 32-bit value (the row types bind every column as one).
void setValue(IObject* row, Slot* slot, unsigned int value)
{
    unsigned char* record = row ? row->editableFields() : nullptr;
    // A slot of another type is skipped, since four raw bytes could damage what it holds.
    if (record && slot && (slot->fieldKey & nv::KEY_TYPE_MASK) == nv::TYPE_U32)
        memcpy(record + slot->memberOffset, &value, sizeof value);
}

} // namespace

TxPowerTable::TxPowerTable(const char* caption, const vector<unsigned int>* value)
    : caption(caption), value(value), container(containerOf(txPowerRowType()))
{
}

void TxPowerTable::refresh()
{
    static const char* const COLUMNS[] = {"Rate", "Tx Power", "Real Tx Power", "Total Tx Power"};
    if (!container || !value)
        return;
    RowSlots columns(COLUMNS, POWER_GROUP);
    vector<KeyedObject> rows;
    // With 10 numbers, groups start at 0 and 4; at 8 the test 8 + 4 <= 10 fails and the last two
    // numbers are dropped.
    for (uint32_t i = 0; i + POWER_GROUP <= value->size(); i += POWER_GROUP) {
        IObject* row = container->createObject(nv::message(), NO_ID);
        if (!row)
            continue;
        // Held until replace is done, then given back in the last loop.
        row->addRef();
        for (uint32_t c = 0; c < POWER_GROUP; ++c)
            setValue(row, columns.at(row, c), (*value)[i + c]);
        KeyedObject keyed = {i, row};
        rows.push_back(keyed);
    }
    container->replace(rows);
    for (uint32_t i = 0; i < rows.size(); ++i)
        rows[i].object->release();
}

SignalStrengthTable::SignalStrengthTable(const char* caption, const vector<unsigned int>* value)
    : caption(caption), value(value), container(containerOf(strengthRowType()))
{
}

void SignalStrengthTable::refresh()
{
    static const char* const COLUMNS[] = {"Rate", "Strength"};
    if (!container || !value)
        return;
    container->clear();
    RowSlots columns(COLUMNS, 2);
    for (uint32_t i = 0; i + STRENGTH_GROUP <= value->size(); i += STRENGTH_GROUP) {
        ref<IObject> row(container->createObject(nv::message(), NO_ID));
        if (!row)
            continue;
        // The value has strength before rate, the columns the reverse, so the indexes cross:
        // {6550, 3, 9} gives rate 3 and strength 6550.
        setValue(row.get(), columns.at(row.get(), 0), (*value)[i + 1]);
        setValue(row.get(), columns.at(row.get(), 1), (*value)[i]);
        container->addUnder(i, row.get());
    }
}

PLUGIN_END
