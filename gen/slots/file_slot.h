#pragma once
// The file marker ("file"): a slot without a value that turns the table it
// is a column of into the device's file list.
#include "gen/slots/slot.h"

struct JSNode;

class SFile : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    void setup(const JSNode* node) { Slot::setup(node); }
    // Adds no column: hands the pane to openFileList instead.
    void addColumn(Skin* skin, ITablePane* pane) override;
};

// Makes the table pane the device's file list. Until the file list exists
// it logs that it was asked and leaves the pane as it is.
void openFileList(ITablePane* pane);
