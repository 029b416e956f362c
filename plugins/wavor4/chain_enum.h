#pragma once
// The HT chains an editor offers: the card's "tx-ht-chains" (or, with the
// rx flag, "rx-ht-chains") from its "info" status, each named
// "<index> (<name>)" from the matching names list. While it has listeners
// it follows the status object: a change resets the list.
#include "plugins/common/counted_base.h"
#include "plugins/host/quenlib.h"
#include "plugins/wavor4/enum_listeners.h"

PLUGIN_BEGIN

class ChainEnum : public IEnum {
public:
    ChainEnum(IObject* info, bool rx);
    ~ChainEnum() override;
    void values(vector<unsigned int>& out) override;
    bool name(unsigned int value, string& out) override;
    IEnum* listenerInterface() override { return this; }
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;

private:
    void infoChanged(IBase* event);

    ref<IObject> info;
    bool rx;
    EnumListeners listeners;
    ref<EventListener> infoListener;
};

PLUGIN_END
