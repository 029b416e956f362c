#pragma once
// A static WDS link over a wireless card (interface type 36, "WDS").
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

class WdsInterface : public Interface {
public:
    WdsInterface();
    // The link's form (wds_interface_window.cpp); a new link is first
    // named from the host's unused "wds" name.
    IBase* createWindow(IBase* parent) override;
    bool canClone() override { return true; }
    IPacker* getPacker() override;
    // The host's flags, then "active" when the link is active, else blank.
    void getFlags(vector<IFlag*>& flags) override;
    IIcon* getIcon() override;
    unsigned int getParentId() override { return masterInterface; }

    byte_vector macAddress;
    unsigned int arp;
    unsigned int masterInterface;
    byte_vector wdsAddress;
    unsigned char active;
};

// Interfaces that can be a master (bit 11 of the host's flag word).
bool canBeMasterInterface(IObject* row);

// Does not read the record.
IObject* createWdsInterface(const nv::message& record);

WAVOR2_END
