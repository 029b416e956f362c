#pragma once
// The read-only view: the value's text in a static box (one line) or a
// read-only multi-line editor. It has no row in a title and no states: it
// never marks its title, never reports and never writes the record.
#include "kwt/view/aview.h"
#include "kwt/view/value_listeners.h"
#include "kwt/widget/tooltip_source.h"
#include "views/convertor.h"

class IEvent;

class ConvertorView : public AView, public ITooltipSource {
public:
    ConvertorView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines,
                  bool option);
    ~ConvertorView() override;

    void* cast(unsigned int id) override;
    void* getValue() override { return value; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }

    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    string tooltipText() override;

protected:
    // Puts the text into the editor and tells the value listeners.
    void showText(const string& text);

    string title;
    void* value;
    Reference<IConvertor> convertor;

private:
    void convertorChanged(IEvent*);

    unsigned int width;
    unsigned int lines;
    bool option;
    Reference<IWindow> titleWindow;
    Reference<IWindow> editor;
    Reference<IListener> notifier;
    Reference<EventListener> notifierListener;
    ValueListeners valueListeners;
    int32_t showCount;
};

// Shows the value's text, or nothing for a value that has none.
class NumberTextView : public ConvertorView {
public:
    NumberTextView(const string& title, void* value, IConvertor* convertor, unsigned int width);
    void load() override;
};

// Every line feed that does not follow a carriage return gets one before it.
string withCarriageReturns(const string& text);

IView* convertorView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines,
                     bool option);
IView* numberTextView(const string& title, void* value, IConvertor* convertor, unsigned int width);
