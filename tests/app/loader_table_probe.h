#pragma once
// What the loader's tests reach of a table's map and pane, from a source of
// its own: the container headers and the system's shell headers name one
// interface alike, so they stay apart.
#include <stdint.h>

#include "foundation/message.h"

class IComboBox;
class LoaderTable;

// The choice of values above the table, or null.
IComboBox* tableChoice(LoaderTable* table);
// The store's id of the group of that name, or 0xFFFFFFFF.
uint32_t groupIdOf(LoaderTable* table, const char* name);
// An object as the table's map would hear it (STD_ID names it).
void applyRow(LoaderTable* table, const nv::message& row);
