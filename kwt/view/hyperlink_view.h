#pragma once
// The name of a referenced object as a link that opens the object's window.
// The name follows the enumeration: a renamed object shows its new name.
#include "kwt/view/aview.h"
#include "kwt/view/ifield_title.h"
#include "views/convertor.h"

class HyperlinkLabel;
class IEnum;
class IEvent;

class HyperlinkView : public AView {
public:
    HyperlinkView(const string& title, void* value, IEnum* enumeration);
    ~HyperlinkView() override;

    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    bool isEnabled() override { return false; }
    void show() override;
    void hide() override;
    bool isVisible() override;

    HyperlinkLabel* getLink() { return link.get(); }

private:
    void changed(IEvent*);
    void clicked(IEvent*);

    string title;
    uint32_t* value;
    Reference<IEnum> enumeration;
    Reference<IListener> notifier;
    Reference<EventListener> notifierListener;
    Reference<IConvertor> convertor;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<HyperlinkLabel> link;
    Reference<EventListener> clickListener;
    Reference<IWindow> titleWindow;
    int32_t showCount;
};

IView* hyperlinkView(const string& title, void* value, IEnum* enumeration);
