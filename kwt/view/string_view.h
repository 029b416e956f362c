#pragma once
// The text view whose live text conditions can test: it follows every
// keystroke and every load, and tells its value listeners.
#include "kwt/view/text_edit_view.h"
#include "kwt/view/value_listeners.h"

class StringView : public TextEditView {
public:
    StringView(const string& title, void* value, IConvertor* convertor, unsigned int width);

    void* getValue() override { return &liveText; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    void load() override;
    void syncValue() override;
    void valueChanged() override;

private:
    ValueListeners valueListeners;
    string liveText;
};

IView* stringView(const string& title, void* value, IConvertor* convertor, unsigned int width);
