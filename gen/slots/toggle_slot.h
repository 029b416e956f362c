#pragma once
// The mode switch ("toggle"): a u32 mode number that lives only in the
// object record and in the window's saved settings, switched by toolbar
// buttons (one per mode, only the one of the next mode shown); other slots
// show or hide by conditions on it. A toggle without "id" gives its
// buttons ids the toolbar chooses, so they stay apart.
#include <stdint.h>

#include "gen/slots/slot.h"
#include "gen/slots/slot_buttons.h"
#include "kwt/persist/persistent.h"
#include "kwt/view/value_listeners.h"

struct JSNode;

// The mode a choice of k sets among n modes (k, or 0 past the last), and
// the mode whose button shows while m is current (m + 1, or 0 after the
// last).
uint32_t toggleChosenMode(uint32_t k, uint32_t modes);
uint32_t toggleShownButton(uint32_t mode, uint32_t modes);

class ToggleView : public AView, public IPersistent {
public:
    // The mode lives at the address; ids are the buttons' ids by mode.
    ToggleView(const string& title, ISlotButtons* buttons, uint32_t* mode);
    ~ToggleView() override;
    void addMode(uint32_t buttonId) { ids.add(buttonId); }
    // Sets the mode (k, or 0 past the last), shows its successor's button
    // only, and tells the value listeners.
    void choose(uint32_t k);
    // What the shown button does: the next mode.
    void press() { choose(*mode + 1); }
    // The button a press listener acts for (held without a count: the
    // toolbar holds the listener, the view the toolbar).
    EventListener* pressListener();

    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    bool isVisible() override { return false; }
    void* getValue() override { return mode; }
    void addValueListener(EventListener* listener) override { listeners.add(listener); }
    void removeValueListener(EventListener* listener) override { listeners.remove(listener); }
    void* cast(unsigned int id) override;
    // The mode under the title, as a decimal text.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

private:
    string title;
    Reference<ISlotButtons> buttons;
    uint32_t* mode;
    vector<uint32_t> ids;
    ValueListeners listeners;
    Reference<class TogglePress> presses;
    uint32_t shown; // index of the button shown; past the modes while none
};

class SToggle : public Slot {
public:
    SToggle() : firstId(SLOT_BUTTON_AUTOMATIC_ID) {}
    ~SToggle() override;
    // Its modes are texts of its set, in a list of its set.
    bool holdsOnlySetObjects() const override { return modes.goesWithItsSet(); }
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    unsigned int fieldKind() override;
    // The button id of mode i.
    uint32_t buttonId(uint32_t i) const;

    uint32_t firstId;          // SLOT_BUTTON_AUTOMATIC_ID without "id"
    vector<const char*> modes; // shared texts
};

Slot* makeToggleSlot(const JSNode* node);
