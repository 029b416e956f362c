#pragma once
// What the view tests share: a convertor over a string record whose rules
// the test sets, and a board on which views are placed in rows.
#include <string>

#include "kwt/model/event_source.h"
#include "kwt/view/iview.h"
#include "kwt/window/iwindow.h"
#include "views/convertor.h"

// Texts containing 'x' do not read; the description and the notifier are
// the test's to set.
class StringConvertor : public IConvertor {
public:
    explicit StringConvertor(bool withNotifier = false);
    string format(const void* value) override { return *static_cast<const string*>(value); }
    void parse(void* value, const string& text) override
    {
        ++parses;
        *static_cast<string*>(value) = text;
    }
    bool validate(const string& text) override;
    bool hasValue(const void* value) override { return !static_cast<const string*>(value)->empty(); }
    void setDefault(void* value) override { static_cast<string*>(value)->clear(); }
    string describe() override { return description; }
    IListener* notifier() override { return changes.get(); }
    bool less(const void* a, const void* b) override
    {
        return *static_cast<const string*>(a) < *static_cast<const string*>(b);
    }
    // Tells the views that texts may read differently now.
    void announce();

    string description = "text without x";
    std::string rejected = "x";
    int parses = 0;
    Reference<EventSource> changes;
};

std::string textOf(IWindow* w);

// The title window and the editor of one placed view.
struct Placed {
    IWindow* title = nullptr;
    IWindow* editor = nullptr;
};

#include <map>

#include "kwt/model/ienum.h"

// An enumeration the test fills and changes; every change is announced
// with the list-changed event.
class TestEnum : public IEnum {
public:
    explicit TestEnum(std::map<unsigned int, std::string> entries = {}, bool withNotifier = true);
    void values(vector<unsigned int>& list) override;
    bool name(unsigned int value, string* text) override;
    IListener* notifier() override { return changes.get(); }
    void set(std::map<unsigned int, std::string> entries);

    std::map<unsigned int, std::string> entries;
    Reference<EventSource> changes;
};
