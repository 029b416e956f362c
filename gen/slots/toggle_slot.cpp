/*
 * Keeps a mode number in the record and lets toolbar buttons step through it. addView makes one
 * button per mode and hands the view the address of the record's value, so the record must stay in
 * place while the view uses it. The initial value, button presses and restored settings all go
 * through choose, which keeps mode and visible button in step and then tells the listeners.
 */
#include "gen/slots/toggle_slot.h"

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/skin.h"
#include "views/slot_ref.h"

// With 3 modes, 2 stays 2 and 3 becomes 0, which is how a press on the last mode wraps. With no
// modes the result is 0.
uint32_t toggleChosenMode(uint32_t k, uint32_t modes) { return k < modes ? k : 0; }

// With 3 modes, mode 0 shows button 1 and mode 2 shows button 0. A single mode shows its own
// button.
uint32_t toggleShownButton(uint32_t mode, uint32_t modes) { return mode + 1 < modes ? mode + 1 : 0; }

// Presses of a toggle's buttons, for as long as the view lives.
class TogglePress : public EventListener {
public:
    explicit TogglePress(ToggleView* v) : view(v) {}
    void onEvent(IEvent*) override
    {
        if (view)
            view->press();
    }
    ToggleView* view; // cleared when the view goes
};

// The buttons are added after construction, and all of them before the first choose, which hides
// only those it knows.
ToggleView::ToggleView(const string& t, ISlotButtons* b, uint32_t* m)
    : title(t), buttons(b), mode(m), presses(new TogglePress(this)), shown(0xFFFFFFFFu)
{
}

// The toolbar may hold the listener longer than the view lives; with the pointer cleared, a late
// press does nothing.
ToggleView::~ToggleView() { presses->view = nullptr; }

EventListener* ToggleView::pressListener() { return presses.get(); }

void ToggleView::choose(uint32_t k)
{
    const uint32_t none = 0xFFFFFFFFu;
    uint32_t n = ids.size();
    *mode = toggleChosenMode(k, n);
    uint32_t next = n ? toggleShownButton(*mode, n) : none;
    // The first call hides all buttons but one; later calls touch only the two that change. With 3
    // modes, choosing 0 hides 0 and 2 and shows 1; the next press hides 1 and shows 2.
    if (shown == none) {
        for (uint32_t i = 0; i < n; ++i)
            if (i != next)
                buttons->setButtonVisible(ids[i], false);
    } else if (shown != next)
        buttons->setButtonVisible(ids[shown], false);
    if (next != none && next != shown)
        buttons->setButtonVisible(ids[next], true);
    shown = next;
    // Told last, so a listener that calls choose again finds mode and shown already matching.
    listeners.tell();
}

void* ToggleView::cast(unsigned int id)
{
    // IPersistent is a second base, so the pointer must be converted here before it becomes a void
    // pointer.
    if (id == TYPE_ID_PERSISTENT)
        return static_cast<IPersistent*>(this);
    return AView::cast(id);
}

void ToggleView::restoreState(IMessage* message)
{
    string* saved = message->get(title);
    if (!saved || saved->empty())
        return;
    uint32_t value = 0;
    // The bound is tested before multiplying, so value cannot wrap: it is 429496728, which makes
    // 4294967289 the largest number accepted. One bad character drops the whole text and leaves
    // the mode alone.
    for (uint32_t i = 0; i < saved->length(); ++i) {
        char c = saved->data()[i];
        // A saved value of another kind is ignored, as is one past u32.
        if (c < '0' || c > '9' || value > (0xFFFFFFFFu - 9) / 10)
            return;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    choose(value);
}

void ToggleView::saveState(IMessage* message, unsigned int) { message->set(title, string(*mode)); }

SToggle::~SToggle()
{
    for (const char* m : modes)
        releaseSharedText(m);
}

void SToggle::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "id") && c->kind == JSNode::JS_NUMBER)
            firstId = numberKey(c, 0);
        else if (isKey(c, "modes") && c->kind == JSNode::JS_ARRAY) {
            // A repeated "modes" array replaces the earlier one, whose texts are released first.
            // Entries that are not strings get no number: "a", 5, "b" gives modes 0 and 1.
            for (const char* old : modes)
                releaseSharedText(old);
            modes.clear();
            modes.reserveInOpenSet(c->childCount());
            for (const JSNode* m = firstChild(c); m; m = m->next)
                if (m->kind == JSNode::JS_STRING)
                    modes.add(sharedTextCopy(m->value.text));
        } else {
            readSlotKey(c);
        }
    }
}

uint32_t SToggle::buttonId(uint32_t i) const
{
    // The automatic id is a marker and must pass unchanged; otherwise a firstId of 100 gives mode
    // 2 the id 102.
    return firstId == SLOT_BUTTON_AUTOMATIC_ID ? SLOT_BUTTON_AUTOMATIC_ID : firstId + i;
}

void SToggle::realize(SlotMaster* master) { master->allocate(this, sizeof(uint32_t), false, false); }

member SToggle::getMbr() { return memberAt<uint32_t>(offset); }

unsigned int SToggle::fieldKind() { return SLOT_FIELD_U32; }

IView* SToggle::addView(Skin* skin, IObjectPane* pane, void* record, bool, Views& views)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    Reference<ISlotButtons> buttons(slotButtonsOf(pane));
    if (!buttons) {
        string line("toggle <");
        line += name ? name : "";
        line += "> has no toolbar";
        refuseDescriptor(line, "gen/slots", __LINE__);
        return nullptr;
    }
    string title = entry->name.empty() ? string(name ? name : "") : entry->name;
    Reference<ToggleView> view(new ToggleView(title, buttons.get(), &valueIn<uint32_t>(record, offset)));
    // The view keeps the ids addButton returns, since automatic ones cannot be computed from
    // firstId.
    for (uint32_t i = 0; i < modes.size(); ++i)
        view->addMode(buttons->addButton(buttonId(i), string(modes[i]), SLOT_BUTTON_NO_ICON, view->pressListener()));
    // A record value past the last mode is set to 0 in the record here.
    view->choose(valueIn<uint32_t>(record, offset));
    views.add(this, view.get());
    pane->addView(name, view.get(), string());
    pane->addPersistent(static_cast<IPersistent*>(view.get()));
    return view.get();
}

Slot* makeToggleSlot(const JSNode* node)
{
    SToggle* slot = new SToggle();
    slot->setup(node);
    return slot;
}
