/*
 * Builds, frees and evaluates a linked chain of sort keys. Callers must go on with the head
 * pushSortKey returns, since the old head may be the key it deletes.
 */
#include "kwt/table/sort_key.h"

SortKey* pushSortKey(SortKey* head, Column* column, ITableData* primary, ITableData* columnSource)
{
    SortKey* key = new SortKey();
    key->column = column;
    key->primary = primary;
    key->columnSource = columnSource;
    key->next = head;
    // The search starts behind the new key, so it cannot remove itself. Pushing A onto B, A gives
    // A, B.
    for (SortKey** link = &key->next; *link; link = &(*link)->next) {
        if ((*link)->column.get() == column) {
            SortKey* old = *link;
            *link = old->next;
            delete old;
            break;
        }
    }
    return key;
}

void deleteSortKeys(SortKey* head)
{
    while (head) {
        SortKey* next = head->next;
        delete head;
        head = next;
    }
}

bool rowLess(const SortKey* head, IObject* a, IObject* b)
{
    const SortKey* last = nullptr;
    for (const SortKey* key = head; key; key = key->next) {
        last = key;
        IObject* x = a;
        IObject* y = b;
        if (key->columnSource) {
            x = key->columnSource->getObject(key->primary->indexOf(a));
            y = key->columnSource->getObject(key->primary->indexOf(b));
            // A row without a related object sorts first in both directions;
            // two such rows tie on this key, so that the order stays total.
            if (!x || !y) {
                if (x || y)
                    return !x;
                continue;
            }
        }
        // Swapping the operands, rather than negating the result, leaves equal values equal in
        // descending order, so they pass on to the next key.
        if (!key->ascending) {
            IObject* t = x;
            x = y;
            y = t;
        }
        if (key->column->less(x, y))
            return true;
        if (key->column->less(y, x))
            return false;
    }
    if (!last || !last->primary)
        return false;
    // Compares the original a and b, not the swapped or related objects.
    return last->primary->indexOf(a) < last->primary->indexOf(b);
}
