#pragma once
// The part of a table pane that most slots never call: selectors, further
// sources and status fields, each call recorded by name so a test can tell
// that nothing (or exactly what) reached them. Slot tests' panes derive from
// it and record the columns themselves.
#include <stdint.h>

#include <string>
#include <vector>

#include "gen/slots/slot_ui.h"

class RecordingTablePane : public ITablePane {
public:
    void setValueSelector(IValueFilter*, IEnum*) override { others.push_back("value selector"); }
    void setMapSelector(IMapProvider*, IEnum*) override { others.push_back("map selector"); }
    void addMapProvider(IMapProvider*) override { others.push_back("map provider"); }
    void addMap(IBase* source) override { others.push_back(source ? "source" : "no source"); }
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override
    {
        others.push_back("status field");
        return 0;
    }
    std::vector<std::string> others;
};
