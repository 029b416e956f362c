#pragma once
// A small set of flags (bits 0 to 31) as rows of check boxes, one per value
// of an enumeration. The record's pair holds the set bits in its first word
// and the explicitly cleared ones in its second; bits that no box stands
// for keep their state in both words.
#include "foundation/member_type.h"
#include "foundation/vector.h"
#include "kwt/view/aview.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/value_listeners.h"

class CheckBox;
class IEnum;
class IEvent;
class IGridRow;
class IListener;

class SmallSetView : public AView {
public:
    SmallSetView(const string& title, NumberPair* value, IEnum* enumeration, unsigned int columns,
                 bool alignWithPrevious);
    ~SmallSetView() override;

    void* getValue() override { return &current; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override { return changed; }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override;

    uint32_t boxCount() const { return boxes.size(); }
    CheckBox* box(uint32_t i) { return boxes[i].box.get(); }
    uint32_t rowCount() const { return rows.size(); }
    IWindow* gridRow(uint32_t i);

private:
    bool build();
    void boxChanged(IEvent*);
    void enumerationChanged(IEvent*);
    void retry(IEvent*);
    void tellCurrent();
    void setState(unsigned int state);

    struct Box {
        uint32_t value;
        Reference<CheckBox> box;
    };

    string title;
    NumberPair* value;
    Reference<IEnum> enumeration;
    vector<Reference<IGridRow>> rows;
    vector<Box> boxes;
    Reference<EventListener> boxListener;
    Reference<EventListener> notifierListener;
    Reference<EventListener> retryListener;
    bool changed;
    unsigned int columns;
    bool alignWithPrevious;
    ValueListeners valueListeners;
    uint32_t current;
    int32_t showCount;
    int32_t disableCount;
    bool built;
    bool loading;
    unsigned int retryTimer;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
};

IView* smallSetView(const string& title, NumberPair* value, IEnum* enumeration, bool ignored, unsigned int columns,
                    bool alignWithPrevious);
