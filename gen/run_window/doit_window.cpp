/*
 * Runs one device command from a form: runPressed() commits the form and asks the question if
 * there is one, then send() hands the object to its owner, whose reply arrives in onResult().
 * Success closes the window, failure enables the buttons again. The window keeps itself alive
 * through self until the frame's destroy event, where onFrameDestroyed() withdraws a pending reply
 * and lets go. A set resultListener means that a command is under way, and closed makes late
 * answers and replies do nothing to the window.
 */
#include "gen/run_window/doit_window.h"

#include "api/container/map_event.h"
#include "api/container/runnable.h"
#include "api/object/object.h"
#include "gen/form/object_pane.h"
#include "kwt/box/answer_event.h"
#include "kwt/box/box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/status_bar/status_bar.h"

namespace {

// The question box keeps its listener as long as the box object lives,
// which may be after the answer: the window is held only until then.
class AnswerOnce : public EventListener {
public:
    explicit AnswerOnce(DoitWindow* w) : window(w) {}
    void onEvent(IEvent* event) override
    {
        // The member is emptied before the call, so a second event finds null and does nothing,
        // while the local reference keeps the window alive until answered() returns. Value 1
        // counts as Yes, anything else as No.
        Reference<DoitWindow> answered(window);
        window = nullptr;
        if (answered)
            answered->answered(static_cast<AnswerEvent*>(event)->getValue() == 1);
    }

private:
    Reference<DoitWindow> window;
};

} // namespace

DoitWindow::DoitWindow(IObject* o, const string& buttonText, int mode, const string& p, const string& c)
    : object(o), formPane(nullptr), progress(p), confirm(c), closed(false)
{
    // createDoitWindow() hands out the frame alone, so the window holds itself by this reference
    // until onFrameDestroyed() clears it.
    self = this;
    int gap = getEMSize(0.4f);
    mdi = createMDIPane(object->getName(), object->getIcon(), gap, 0);
    mdi->setAutoExpand(true);
    mdi->setInsets(Insets(0, 0, 0, 0));
    destroyListener = createListener<DoitWindow>(this, &DoitWindow::onFrameDestroyed);
    mdi->addDestroyListener(destroyListener.get());

    formPane = new ObjectPane(object.get(), mode, true);
    pane = formPane;
    mdi->setCenter(formPane->window());

    toolbar = createToolbar(true);
    toolbar->setInsets(Insets(gap, gap, gap, gap));
    buttonListener = createListener<DoitWindow>(this, &DoitWindow::onButton);
    toolbar->addButton(DOIT_RUN, buttonText, nullptr, string());
    toolbar->setListener(DOIT_RUN, buttonListener.get());
    toolbar->addButton(DOIT_CANCEL, "Cancel", nullptr, string());
    toolbar->setListener(DOIT_CANCEL, buttonListener.get());
    toolbar->setDefaultButton(DOIT_RUN);
    mdi->setRight(toolbar.get());

    if (!progress.empty()) {
        status = createStatusBar();
        status->addField(0);
        mdi->setBottom(status.get());
    }
}

DoitWindow::~DoitWindow() {}

void* DoitWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    return mdi ? mdi->cast(id) : nullptr;
}

void DoitWindow::setButtonText(uint32_t id, const string& text) { toolbar->setButtonText(id, text); }

void DoitWindow::enableButtons(bool enabled)
{
    toolbar->setButtonEnabled(DOIT_RUN, enabled);
    toolbar->setButtonEnabled(DOIT_CANCEL, enabled);
}

void DoitWindow::runPressed()
{
    // Tested left to right, so a closed or busy window does not commit the form. A refused commit
    // returns with the buttons still enabled for another try.
    if (closed || resultListener || !formPane->commit(true))
        return;
    // Disabled before the question opens, so that a second press cannot open another box.
    enableButtons(false);
    if (confirm.empty()) {
        send();
        return;
    }
    Reference<EventListener> answer(new AnswerOnce(this));
    showQuestionBox(object->getName(), confirm, answer.get());
}

void DoitWindow::answered(bool yes)
{
    if (closed)
        return;
    if (yes)
        send();
    else
        close();
}

void DoitWindow::send()
{
    IObjectOwner* owner = object->getOwner();
    if (!owner) {
        enableButtons(true);
        return;
    }
    if (status)
        status->setFieldText(0, progress);
    // Held by the runner until the reply; withdrawn when the window goes.
    resultListener = createRefListener<DoitWindow>(this, &DoitWindow::onResult);
    // Should the reply come before commitChanges() returns, onResult() clears the member; this
    // local reference keeps the listener alive for the whole call.
    Reference<EventListener> result(resultListener);
    owner->commitChanges(object.get(), result.get());
}

void DoitWindow::onResult(IEvent* event)
{
    // Cleared first: after a failure runPressed() must accept a new press, and after a success
    // onFrameDestroyed() must find no reply to withdraw.
    resultListener = nullptr;
    if (closed)
        return;
    if (!static_cast<ObjectResultEvent*>(event)->failed()) {
        close();
        return;
    }
    if (status)
        status->setFieldText(0, string());
    enableButtons(true);
}

void DoitWindow::close()
{
    if (!closed && mdi)
        mdi->destroy();
}

void DoitWindow::onButton(IEvent* event)
{
    // Cancel can destroy the frame, which drops self; this reference keeps the window until the
    // handler is done.
    Reference<DoitWindow> keep(this);
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case DOIT_RUN: runPressed(); break;
    case DOIT_CANCEL: close(); break;
    default: break;
    }
}

void DoitWindow::onFrameDestroyed(IEvent*)
{
    if (closed)
        return;
    // Set before the cleanup below, so that a second destroy event or a late close() has no
    // effect.
    closed = true;
    Reference<DoitWindow> keep(this);
    formPane->cancelChecks();
    if (resultListener) {
        IObjectOwner* owner = object->getOwner();
        IRunnable* runner = owner ? static_cast<IRunnable*>(owner->cast(TYPE_ID_RUNNABLE)) : nullptr;
        if (runner)
            runner->removeResultListener(resultListener.get());
        resultListener = nullptr;
    }
    self = nullptr;
}

IWindow* createDoitWindow(IObject* object, const string& buttonText, int mode, const string& progress,
                          const string& confirm)
{
    if (!object)
        return nullptr;
    DoitWindow* window = new DoitWindow(object, buttonText, mode, progress, confirm);
    return window->frame();
}
