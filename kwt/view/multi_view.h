#pragma once
// The list editor: one row per element of a multi-value field, each with
// the editor of an element view over a scratch copy of the element, and
// small remove and add buttons beside it. The list is written back only on
// store; a disabled list stores the elements it held when it was made.
#include "foundation/vector.h"
#include "kwt/view/element_buffer.h"
#include "kwt/view/ielement_view_factory.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/static_box.h"
#include "views/accessor.h"
#include "views/convertor.h"

class IEvent;
class IFieldPane;

class MultiView : public IView {
public:
    MultiView(const string& title, void* list, IAccessor* accessor, IElementViewFactory* factory, unsigned int minCount,
              unsigned int maxCount, bool hideWhenEmpty, unsigned char* mode, IConvertor* modeConvertor);
    ~MultiView() override;

    // 211: whether the list holds entries, which the forms read and clear.
    void* cast(unsigned int id) override;
    void* getValue() override;
    void addValueListener(EventListener* listener) override;
    void removeValueListener(EventListener* listener) override;
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    void update() override;
    bool isModified() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override { return showCount > 0; }
    bool isValid() override;
    void reportError(string& title, string& text) override;
    // Passed on to the entries, so that a list of addresses waits for its
    // lookups: the listener is told once, when every entry has ended.
    bool isValidating(EventListener* listener) override;
    void cancelValidation() override;

    // What the user's buttons do.
    void userAdd(unsigned int index);
    void userRemove(unsigned int index);

    uint32_t entryCount() const { return items.size(); }
    IView* entryView(uint32_t i) { return items[i]->view.get(); }
    IWindow* entryRow(uint32_t i) { return items[i]->row.get(); }
    CompactButtons* entryButtons(uint32_t i) { return items[i]->buttons.get(); }
    IWindow* getHeader() { return header.get(); }
    StaticBox* getPlaceholder() { return placeholder.get(); }

private:
    struct Item {
        explicit Item(IAccessor* accessor) : element(accessor) {}
        Reference<IWindow> row;
        Reference<IView> view;
        Reference<IWindow> keyTarget;
        Reference<CompactButtons> buttons;
        vector<Reference<EventListener>> buttonListeners;
        ElementBuffer element;
    };
    class ButtonListener;
    class ValidationListener;

    // Keys of the placeholder and of the entries' text fields.
    void placeholderKey(IEvent* event);
    void placeholderChar(IEvent* event);
    void entryKey(IEvent* event);
    void entryChar(IEvent* event);
    void attachKeys(Item* item, bool on);
    unsigned int entryOf(IEvent* event);
    bool entryTextEmpty(unsigned int index);
    // Removing an entry from inside its own field's key handler would free
    // the field under it: the removal runs after the event instead.
    void removeLater(unsigned int index);
    void removeNow(IEvent* event);

    IFieldPane* fieldPane();
    void addEntry(unsigned int index);
    void removeEntry(unsigned int index);
    void updateStripsAfterAdd();
    void updateStripsAfterRemove();
    void afterUserChange();
    void elementChanged(IEvent*);
    void storeEntries();
    void fillList(void* target);
    void focusAt(unsigned int index);
    void layoutPane();
    bool outOfBounds(unsigned int n) const;
    void enableWindows(bool on);
    void entryValidated();

    string title;
    void* list;
    HeldAccessor accessor;
    Reference<IElementViewFactory> factory;
    unsigned int minCount;
    unsigned int maxCount;
    ValueListeners valueListeners;
    Reference<EventListener> elementListener;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<IWindow> titleWindow;
    Reference<StaticBox> placeholder;
    Reference<IWindow> header;
    Reference<CompactButtons> headerButtons;
    Reference<EventListener> headerListener;
    vector<Item*> items;
    int32_t disableCount;
    int32_t showCount;
    bool loading;
    bool hasEntries;
    bool hideWhenEmpty;
    unsigned char* mode;
    Reference<IConvertor> modeConvertor;
    bool hiddenForEmpty;
    bool padded;
    vector<ElementBuffer*> initial;
    Reference<EventListener> entryKeyListener;
    Reference<EventListener> entryCharListener;
    Reference<EventListener> removeListener;
    unsigned int removeTimer;
    Item* pendingRemove;
    Reference<EventListener> waiting;
    Reference<ValidationListener> validation;
    uint32_t validating;
};

IView* setEditorView(const string& title, void* list, IAccessor* accessor, IElementViewFactory* factory,
                     unsigned int minCount, unsigned int maxCount, bool hideWhenEmpty, unsigned char* mode,
                     IConvertor* modeConvertor);
