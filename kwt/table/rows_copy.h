#pragma once
// Copy hooks that put the table's selected rows on the clipboard as text
// (rowsText), for a copy key of the table's owner.
class ICopyHooks;
class ITable;

ICopyHooks* createRowsCopyHooks(ITable* table);
