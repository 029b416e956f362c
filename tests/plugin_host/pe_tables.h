#pragma once
// Reads the import and export tables of a PE image (a DLL file's bytes),
// for tests that check what a plug-in DLL imports and exports. Every read
// stays inside the bytes; a table that points outside gives an empty list.
#include <stdint.h>

#include <string>
#include <vector>

struct PeTables {
    bool valid = false;
    std::vector<std::string> importedDlls;  // as written in the image
    std::vector<std::string> exportedNames; // in the name table's order
};

PeTables readPeTables(const std::vector<unsigned char>& image);
PeTables readPeTablesOfFile(const char* path);
