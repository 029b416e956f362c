#pragma once
// The slot classes whose editors offer only what the card reports: the
// band (the bands of the card, or of the card chosen in a radio slot of the
// same form) and the frequency (the frequencies the card has for the band
// chosen in the form).
#include "plugins/host/host_types.h"

PLUGIN_BEGIN

class BandSlot : public SEnum {
public:
    // Resolves the radio slot in the form's type; a radio slot name the
    // type lacks is a fault of this plug-in (an assertion).
    void realize(SlotMaster* master) override;
    // The card's bands (those of the interface the radio editor shows,
    // when the slot has a radio slot); the host's view when read-only.
    IView* createView(IObject* object, bool readOnlyView, Views& views) override;

    const char* radioSlotName = nullptr; // none: the form's own card
    Slot* radioSlot = nullptr;           // resolved at realisation
};

class FrequencySlot : public SNumber {
public:
    // The card's frequencies of the band the form's "Band" editor shows;
    // the host's view when read-only.
    IView* createView(IObject* object, bool readOnlyView, Views& views) override;
};

// The card's HT chains to send (or, with the rx flag, to receive) on.
class ChainSetSlot : public SSet {
public:
    // Check boxes of the card's chains; a set view when read-only.
    IView* createView(IObject* object, bool readOnlyView, Views& views) override;
    bool rx = false;
};

// The per-rate transmit powers: set by the user, or reported by the card.
class TxPowerSlot : public SMultiNumber {
public:
    // A table of the powers when read-only; otherwise a grid of one
    // editor (-30 to 30 dBm) per named rate.
    IView* createView(IObject* object, bool readOnlyView, Views& views) override;
};

// New slots with the caption (when given); the host's holders keep them.
BandSlot& bandSlot(const char* caption);
FrequencySlot& frequencySlot(const char* caption);
ChainSetSlot& chainSetSlot(const char* caption, bool rx);
TxPowerSlot& txPowerSlot(const char* caption);

PLUGIN_END
