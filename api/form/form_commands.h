#pragma once
// What the buttons of an object's form do: OK, Apply, Enable/Disable, Copy
// and Remove, and the device's removal of the object, as a window-free core
// over a small host (the form window, or a recording fake in tests). The
// core decides what is stored, sent, asked, reloaded and closed; the host
// does it and reports back the answers, the ends of running checks and the
// device's results.
//
// One command waits at a time: while a question is open or checks run,
// further commands are ignored. Once the window has closed (closed(), or
// the core's own close) nothing reaches the host any more, so a late
// answer, check or result never acts on a window that is gone.
#include <stdint.h>

#include "api/form/form_buttons.h"
#include "foundation/string.h"

// What a device result does when it says the edit went through.
enum FormFollowUp : uint32_t {
    FOLLOW_CLOSE = 0,
    FOLLOW_RELOAD = 1,
};

class IFormHost {
public:
    virtual ~IFormHost() {}
    virtual FormFacts facts() = 0;
    virtual string objectName() = 0;
    // The pane's views hold edits.
    virtual bool paneModified() = 0;
    // The owner cannot read the object back (a holder without a get
    // command): OK and Apply send it even when nothing was edited.
    virtual bool alwaysSend() = 0;
    // Validates and stores the views into the record; showErrors shows the
    // first invalid view's message.
    virtual bool commit(bool showErrors) = 0;
    // True when checks of the last validation still run; the host then
    // calls checksEnded() once when they have all ended.
    virtual bool checksRunning() = 0;
    // Sends the record through the owner; the result comes back through
    // resultArrived with the follow-up.
    virtual void sendChanges(FormFollowUp followUp) = 0;
    virtual void sendRemove() = 0;
    // Sets the record's enable flag (tag 1).
    virtual void setEnabledFlag(bool enabled) = 0;
    // Opens a form on a new object copied from this one.
    virtual void openCopy() = 0;
    // Turns the shown object into a new one (no id) and refreshes.
    virtual void makeNew() = 0;
    // A Yes/No question; the answer comes back through answered().
    virtual void ask(const string& title, const string& text) = 0;
    virtual void tell(const string& title, const string& text) = 0;
    virtual void reload() = 0;
    virtual void close() = 0;
};

class FormCommands {
public:
    explicit FormCommands(IFormHost* host);

    void ok();
    void apply();
    // Enable or Disable: whichever the object is not now.
    void toggleEnable();
    void copy();
    void remove();
    // The device removed the object.
    void objectRemoved();

    void answered(bool yes);
    void checksEnded();
    void resultArrived(FormFollowUp followUp, bool failed);
    // The window is gone: nothing more reaches the host.
    void closed() { isClosed = true; }

    bool waiting() const { return wait != WAIT_NONE; }
    bool hasClosed() const { return isClosed; }

private:
    enum Wait { WAIT_NONE, WAIT_ANSWER, WAIT_CHECKS };
    enum Command { CMD_NONE, CMD_OK, CMD_APPLY, CMD_ENABLE, CMD_COPY, CMD_REMOVED };

    bool idle() const { return !isClosed && wait == WAIT_NONE; }
    void tellForbidden(const FormFacts& facts);
    // Validates, stores and sends; waits for running checks when the
    // validation is not settled. False when nothing was sent (yet).
    bool commitAndSend(Command command, FormFollowUp followUp);
    void afterSend(Command command);
    void sendEnable();
    void closeWindow();

    IFormHost* host;
    Wait wait;
    Command pending;
    FormFollowUp pendingFollowUp;
    bool enabling;
    bool isClosed;
};
