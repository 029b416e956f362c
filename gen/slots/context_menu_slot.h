#pragma once
// The context-menu slot ("contextmenu"): a button or row command that opens
// another part of the device's configuration from the current object: a
// service, a type of it, the object of that type whose id a slot holds, and
// values carried over into it by links. With "autostart" (the default) a
// query or action target starts, a command runs (after its question) and a
// new table object is added, instead of a window opening.
//
// Names that find nothing (id slot, a link's source) refuse the slot when
// the type is resolved; a destination the target's type lacks, or of
// another value class than the link moves, stops that invocation with a log
// line and writes nothing.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/vector.h"
#include "gen/slots/action_slot.h"
#include "gen/slots/context_link.h"

class CType;
class IObject;
class IView;
class IWindow;
class IWindowProducer;
struct JSNode;

// The form's views of a command's presave links, by link (null for links
// without presave), kept as long as its button.
typedef vector<Reference<IView>> PresaveViews;

class SContextMenu : public AActionSlot {
public:
    SContextMenu();
    ~SContextMenu() override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    bool isReadOnly() override { return true; }
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    IView* createButton(Skin* skin, void* record, Views& views, ISlotButtons* toolbar, uint32_t index) override;

    // Finds the target and runs the links and the start; answers what is to
    // open (null: nothing). Views are the form's, by link (null: none).
    Reference<IWindowProducer> invoke(IObject* record, const PresaveViews* views);
    // invoke, then opens the result and, with "autoclose", closes the
    // invoking window (null: none).
    void run(IObject* record, const PresaveViews* views, IWindow* window);

    // A link given in code or by the alias kind (taken over).
    void addLink(const ContextLink& link);
    // Its links' lists lie outside the set.
    bool holdsOnlySetObjects() const override { return links.empty() && sources.empty(); }
    void setTarget(const char* group, const char* service, const char* type);
    bool hasLinks() const { return !links.empty(); }
    bool hasPresaveLinks() const;
    uint32_t linkCount() const { return links.size(); }
    const ContextLink& link(uint32_t i) const { return links[i]; }
    // The source slot of link i, resolved at realize (null: the object).
    Slot* linkSource(uint32_t i) const { return i < sources.size() ? sources[i] : nullptr; }

    const char* group; // shared texts
    const char* service;
    const char* typeName;
    const char* idSlotName;
    bool autostart;
    bool autoclose;
    bool globalButton;
    bool valueSetter;
    bool broken; // a link was refused while reading

private:
    bool storePresaved(IObject* record, const PresaveViews* views);
    string buttonText(Skin* entry) const;

    vector<ContextLink> links;
    vector<Slot*> sources;
    Slot* idSlot;
    CType* owner;
};

Slot* makeContextMenuSlot(const JSNode* node);
// A context-menu slot of the program's own, opening the type of a service.
SContextMenu* scontextmenu(const char* name, const char* group, const char* service, const char* type);
