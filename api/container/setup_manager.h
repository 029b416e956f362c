#pragma once
// The client side of a device wizard: one form object, sent page by page with
// CMD_SETFORM; the device answers with the next page's state, number and
// text, an error, or the end. Pages already visited are remembered, so Back
// and Next move among them without asking the device again.
#include <stdint.h>

#include "api/object/object.h"
#include "foundation/event.h"
#include "foundation/message.h"
#include "foundation/type_ids.h"

// After every step: done with a text when the wizard ended (finished, or
// failed with that text); not done with a text when the device refused the
// page; not done without a text when the current page is to be shown again.
class SetupStateEvent : public IEvent {
public:
    SetupStateEvent(bool d, const string& t) : isDone(d), message(t) {}
    bool done() const { return isDone; }
    const string& text() const { return message; }

private:
    bool isDone;
    string message;
};

class ISetupManager : public IObjectOwner {
public:
    enum { TYPE_ID = TYPE_ID_SETUP_MANAGER };
    virtual ~ISetupManager() {}
    virtual void addListener(EventListener* listener) = 0;
    virtual void removeListener(EventListener* listener) = 0;
    virtual IObject* getObject() = 0;
    virtual uint32_t getPageNumber() = 0;
    // The current page's text; empty while none is known.
    virtual string getPageText() = 0;
    virtual bool isFirstPage() = 0;
    virtual void reset() = 0;
    // Sends the form, or, when the page was not changed and a later page was
    // visited before, shows that one.
    virtual void next(bool knownPage) = 0;
    virtual void back() = 0;
    virtual void setStateListener(EventListener* listener) = 0;
    virtual void clearStateListener(EventListener* listener) = 0;
    // The pages the window has (numbered from 1); a device answer naming a
    // page outside them is refused. 0: any page number but 0.
    virtual void setPageCount(uint32_t pages) = 0;
    using IObjectOwner::addListener;
    using IObjectOwner::removeListener;
};

// A new manager (count 0) around the form object, which it owns; the path
// is copied. The creator form makes the object from an empty message.
ISetupManager* createSetupManager(IObject* object, const uint32_t* path);
ISetupManager* createSetupManager(void* (*creator)(const nv::message&), const uint32_t* path);
