#pragma once
// The bands the band editor offers: those the card reports in its "info"
// status ("bands", bit b = band b), with the "only" bands that the base
// enumeration names. The card is the edited object, or, when the form has
// a radio slot, the interface that the radio editor shows (none found: no
// bands). Names and listeners are the base enumeration's.
#include "plugins/common/counted_base.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class CardBandEnum : public IEnum {
public:
    // radioEditor: null when the form has no radio slot.
    CardBandEnum(IEnum* base, IObject* object, IView* radioEditor);
    void values(vector<unsigned int>& out) override;
    bool name(unsigned int value, string& out) override;
    IEnum* listenerInterface() override;

private:
    IObject* card();

    ref<IEnum> base;
    ref<IObject> object;
    ref<IView> radioEditor;
};

PLUGIN_END
