#pragma once
// The frequencies the frequency editor offers: the first number of each
// pair of the card's list for the band that the form's band editor shows,
// named by their decimal text. While it has listeners it follows the band
// editor and the "info" status (both reset the list), and the object: a
// change of its "Frequency Mode" or "Country" asks the device for the
// status again, whose new lists then arrive as a status change.
#include "plugins/common/counted_base.h"
#include "plugins/host/quenlib.h"
#include "plugins/wavor4/enum_listeners.h"

PLUGIN_BEGIN

class BandFrequencyEnum : public IEnum {
public:
    BandFrequencyEnum(IObject* object, IView* bandEditor);
    ~BandFrequencyEnum() override;
    void values(vector<unsigned int>& out) override;
    bool name(unsigned int value, string& out) override;
    IEnum* listenerInterface() override { return this; }
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;

private:
    void subscribe();
    void unsubscribe();
    void bandOrInfoChanged(IBase* event);
    void objectChanged(IBase* event);

    ref<IObject> object;
    ref<IObject> info;
    ref<IView> bandEditor;
    vector<unsigned int> cache;
    EnumListeners listeners;
    ref<EventListener> bandOrInfoListener;
    ref<EventListener> objectListener;
    uint32_t frequencyMode;
    uint32_t country;
};

PLUGIN_END
