/*
 * Feeds a frequency enumeration from a live card. CardSources holds the card, its hardware holder
 * and record, and the band row, and answers the current band and hardware from them. While
 * watching is on, three small listeners pass changes of these objects on to the enumeration; when
 * it goes off they are unsubscribed, cut from the enumeration and released, in that order.
 * CardFrequencyEnum joins the sources and the enumeration in one object.
 */
#include "plugins/wavor2/card_frequencies.h"

WAVOR2_BEGIN

namespace {

// What the listeners given to the host reach; cut when the watching ends,
// since the host may keep a listener after it was taken back.
struct FrequencyLink {
    // Null once the watching has ended; the listeners test it before each call.
    FrequencyEnum* frequencies;
};

class HardwareOrBandPart : public Counted<IObjectListener>, public FrequencyLink {
public:
    explicit HardwareOrBandPart(FrequencyEnum* f) : FrequencyLink{f} {}
    void objectChanged(IObject*) override
    {
        if (frequencies)
            frequencies->hardwareOrBandChanged();
    }
};

class BandRowPart : public Counted<IViewListener>, public FrequencyLink {
public:
    explicit BandRowPart(FrequencyEnum* f) : FrequencyLink{f} {}
    void viewChanged(IView*) override
    {
        if (frequencies)
            frequencies->hardwareOrBandChanged();
    }
};

class InterfacePart : public Counted<IObjectListener>, public FrequencyLink {
public:
    explicit InterfacePart(FrequencyEnum* f) : FrequencyLink{f} {}
    void objectChanged(IObject*) override
    {
        if (frequencies)
            frequencies->interfaceChanged();
    }
};

// Takes a reference and hands the object back, so it fits in an initialiser; null passes through.
template <class T> T* held(T* object)
{
    if (object)
        object->acquire();
    return object;
}

// Clears the pointer before releasing, so code run by the release can't reach the old object
// through it.
template <class T> void let(T*& object)
{
    T* old = object;
    object = nullptr;
    if (old)
        old->release();
}

class CardSources : public IFrequencySources {
public:
    // Members are initialised in the order they are declared, so `holder` is ready when `record`
    // is read from it. `card` must not be null; the holder, the record and the band row may be.
    CardSources(WirelessInterface* card, IView* bandView)
        : card(held(card)), holder(held(card->hardwareHolder())), record(held(holder ? holder->object() : nullptr)),
          bandView(held(bandView))
    {
    }
    ~CardSources()
    {
        let(bandView);
        let(record);
        let(holder);
        let(card);
    }
    // Read from the card at each call, because the band row edits that member in place.
    unsigned int currentBand() override { return card->band; }
    const WirelessHardwareInfo* hardware() override { return static_cast<const WirelessHardwareInfo*>(record); }
    void watch(FrequencyEnum* frequencies, bool on) override
    {
        if (on)
            start(frequencies);
        else
            stop();
    }
    void fetchHardware() override
    {
        if (holder)
            holder->start(0);
    }

private:
    void start(FrequencyEnum* frequencies)
    {
        // Each part starts without references and is held here until stop. A start needs a stop
        // before the next one, or the earlier parts would be lost while still subscribed.
        hardwarePart = held(new HardwareOrBandPart(frequencies));
        bandPart = held(new BandRowPart(frequencies));
        interfacePart = held(new InterfacePart(frequencies));
        if (holder && record)
            holder->subscribe(record, hardwarePart);
        if (bandView)
            bandView->addListener(bandPart);
        // Unsubscribed where it subscribed, should the card move.
        owner = held(card->getOwner());
        // A card without an owner is still watched through its hardware and band row.
        if (owner)
            owner->subscribe(card, interfacePart);
    }
    void stop()
    {
        // The checks on the parts let stop run without an earlier start, when all three are null.
        if (holder && record && hardwarePart)
            holder->unsubscribe(record, hardwarePart);
        if (bandView && bandPart)
            bandView->removeListener(bandPart);
        if (owner && interfacePart)
            owner->unsubscribe(card, interfacePart);
        let(owner);
        // Cut before the release: a part that someone else still holds then ignores later notices
        // instead of calling into the enumeration.
        if (hardwarePart)
            hardwarePart->frequencies = nullptr;
        if (bandPart)
            bandPart->frequencies = nullptr;
        if (interfacePart)
            interfacePart->frequencies = nullptr;
        let(hardwarePart);
        let(bandPart);
        let(interfacePart);
    }

    WirelessInterface* card;
    IObjectHolder* holder;
    IObject* record;
    IView* bandView;
    IObjectOwner* owner = nullptr;
    HardwareOrBandPart* hardwarePart = nullptr;
    BandRowPart* bandPart = nullptr;
    InterfacePart* interfacePart = nullptr;
};

// The sources are made before the enumeration and go after it, which
// stops its watching first.
struct SourcesMember {
    SourcesMember(WirelessInterface* card, IView* bandView) : cardSources(card, bandView) {}
    CardSources cardSources;
};

// Bases are built in the order listed and destroyed in reverse, so SourcesMember has to stay
// first: FrequencyEnum is given a reference to its cardSources.
class CardFrequencyEnum : private SourcesMember, public FrequencyEnum {
public:
    CardFrequencyEnum(WirelessInterface* card, IView* bandView)
        : SourcesMember(card, bandView), FrequencyEnum(cardSources)
    {
    }
};

} // namespace

IEnum* createCardFrequencyEnum(WirelessInterface* card, IView* bandView)
{
    return new CardFrequencyEnum(card, bandView);
}

WAVOR2_END
