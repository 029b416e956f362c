/*
 * Shows an object's comment in a small window and writes it back when the user confirms. A shared
 * manager keeps the list of dialogs; both opening by object and restoring by key and id end in its
 * dialogOf, which reuses or creates the entry. The dialog builds its window on demand, fills it
 * through the object's packer and follows changes of the object until the user types. When the
 * window is destroyed, the dialog detaches its listeners and leaves the list.
 */
#include "gen/form/comment_editor.h"

#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "api/packer/ipacker.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/model/object_provider.h"
#include "kwt/widget/text_edit.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"

namespace {

const char* const COMMENT_PROVIDER = "cmnt";
enum : unsigned int { COMMENT_OK = 0, COMMENT_CANCEL = 1 };

class CommentDialog;
// Declared ahead because the dialog calls it on destruction, before the manager's class is
// defined.
void forget(CommentDialog* dialog);

class CommentDialog : public IWindowProducer {
public:
    explicit CommentDialog(IObject* o) : object(o), modified(false) {}

    // A second call returns the same frame, so the widgets and listeners are set up once.
    IBase* createWindow() override
    {
        if (frame)
            return frame.get();
        frame = createMDIPane("Comment for " + object->getName(), object->getIcon(), 6, 0);
        destroyListener = createListener<CommentDialog>(this, &CommentDialog::onDestroyed);
        frame->addDestroyListener(destroyListener.get());
        editor = createTextEdit(true, true, false);
        editor->setColumns(20);
        editor->setRows(5);
        frame->setCenter(editor.get());
        textListener = createListener<CommentDialog>(this, &CommentDialog::onTyped);
        toolbar = createToolbar(true);
        buttonListener = createListener<CommentDialog>(this, &CommentDialog::onButton);
        toolbar->addTextButton(COMMENT_OK, "OK", buttonListener.get());
        toolbar->addTextButton(COMMENT_CANCEL, "Cancel", buttonListener.get());
        toolbar->setDefaultButton(COMMENT_OK);
        frame->setRight(toolbar.get());
        // Without an owner there is nobody to report changes, and objectListener stays null, which
        // onDestroyed tests.
        if (IObjectOwner* owner = object->getOwner()) {
            objectListener = createListener<CommentDialog>(this, &CommentDialog::onObjectChanged);
            owner->addListener(object.get(), objectListener.get());
        }
        // Runs last because it needs both the editor and textListener; this first load is also
        // what attaches the listener to the editor.
        load();
        return frame.get();
    }
    string getType() override { return string(COMMENT_PROVIDER); }
    string getSubtype() override { return object->getType(); }
    unsigned int getTypeId() override { return object->getID(); }
    void* cast(unsigned int id) override
    {
        // The dialog answers for its producer role and passes other ids to the frame, so those
        // give null until createWindow has run.
        if (id == TYPE_ID_WINDOW_PRODUCER)
            return static_cast<IWindowProducer*>(this);
        return frame ? frame->cast(id) : nullptr;
    }

    IObject* shown() { return object.get(); }
    IMDIPane* window() { return frame.get(); }

private:
    void load()
    {
        // Once the user has typed, a change of the object no longer replaces the text in the
        // editor.
        if (modified)
            return;
        string text;
        if (IPacker* packer = object->getPacker())
            packer->getValue(FIELD_TAG_COMMENT, object.get(), &text);
        // Detached while the text is set, so that filling the editor is not taken for typing.
        // Otherwise modified would become true here and later changes of the object would be
        // ignored.
        editor->removeChangeListener(textListener.get());
        editor->setText(text);
        editor->addChangeListener(textListener.get());
    }
    void onTyped(IEvent*) { modified = true; }
    void onObjectChanged(IEvent*) { load(); }
    void onButton(IEvent* event)
    {
        // Destroying the frame can lead to onDestroyed, which drops the manager's reference; this
        // one keeps the dialog alive until the method returns.
        Reference<CommentDialog> keep(this);
        if (static_cast<ToolbarEvent*>(event)->getButtonId() == COMMENT_OK)
            commitText();
        if (frame)
            frame->destroy();
    }
    // An object the device does not hold yet keeps the comment in memory;
    // its own window sends it with the object.
    void commitText()
    {
        string text = editor->getText();
        IPacker* packer = object->getPacker();
        // The order of the tests matters: setValue runs before hasID is asked, so an object
        // without an id still receives the text. A missing packer or a refused value ends here
        // without a commit.
        if (!packer || !packer->setValue(FIELD_TAG_COMMENT, object.get(), &text) || !object->hasID())
            return;
        if (IObjectOwner* owner = object->getOwner())
            owner->commitChanges(object.get(), nullptr);
    }
    void onDestroyed(IEvent*)
    {
        // The list may hold the last reference, and forget erases it, so the dialog holds itself
        // until the end.
        Reference<CommentDialog> keep(this);
        if (objectListener) {
            if (IObjectOwner* owner = object->getOwner())
                owner->removeListener(object.get(), objectListener.get());
            objectListener = nullptr;
        }
        if (editor)
            editor->removeChangeListener(textListener.get());
        forget(this);
    }

    Reference<IObject> object;
    Reference<IMDIPane> frame;
    Reference<ITextEdit> editor;
    Reference<IToolbar> toolbar;
    Reference<EventListener> objectListener;
    Reference<EventListener> textListener;
    Reference<EventListener> buttonListener;
    Reference<EventListener> destroyListener;
    bool modified;
};

// One dialog per object while its window is open, in opening order.
class CommentManager : public IObjectProvider {
public:
    CommentDialog* dialogOf(IObject* object)
    {
        // Compares object pointers, not ids. The list's reference keeps the returned plain pointer
        // valid until forget removes the entry.
        for (Reference<CommentDialog>& d : dialogs)
            if (d->shown() == object)
                return d.get();
        Reference<CommentDialog> made(new CommentDialog(object));
        dialogs.add(made);
        return made.get();
    }
    void forget(CommentDialog* dialog)
    {
        for (uint32_t i = 0; i < dialogs.size(); ++i)
            if (dialogs[i].get() == dialog) {
                // The range from i to i + 1 removes one element. Returning at once is enough, as
                // dialogOf adds no second entry for an object, and a dialog not in the list
                // changes nothing.
                dialogs.erase(dialogs.begin() + i, dialogs.begin() + i + 1);
                return;
            }
    }
    // The window manager's restore: the key names the object's provider.
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override;

private:
    vector<Reference<CommentDialog>> dialogs;
};

// Returns the static reference itself so that initCommentManager can fill it; it is null until
// then, which the callers test.
Reference<CommentManager>& manager()
{
    static Reference<CommentManager> the;
    return the;
}

void forget(CommentDialog* dialog)
{
    if (manager())
        manager()->forget(dialog);
}

// Hands the consumer the dialog of the object found, or null when the
// object is gone.
class CommentLookup : public IObjectConsumer {
public:
    CommentLookup(CommentManager* m, IObjectConsumer* c) : owner(m), consumer(c) {}
    void objectFound(IObject* object) override
    {
        CommentDialog* dialog = object ? owner->dialogOf(object) : nullptr;
        // The consumer is told in both cases, so a restore that finds no object still gets its
        // answer.
        consumer->objectFound(dialog ? producerAsObject(dialog) : nullptr);
    }

private:
    // Both are held so that an answer arriving after lookup has returned still finds them.
    Reference<CommentManager> owner;
    Reference<IObjectConsumer> consumer;
};

void CommentManager::lookup(const string& key, unsigned int id, IObjectConsumer* consumer)
{
    Reference<CommentLookup> asked(new CommentLookup(this, consumer));
    lookupObject(key, string(), id, asked.get());
}

} // namespace

void initCommentManager()
{
    if (manager())
        return;
    manager() = new CommentManager();
    registerProvider(string(COMMENT_PROVIDER), manager().get());
}

void openCommentFor(IObject* object)
{
    if (!object)
        return;
    // Creates the manager if needed, since the next line uses it without a test.
    initCommentManager();
    openWindow(manager()->dialogOf(object), nullptr);
}

IWindow* openCommentWindow(IObject* object)
{
    if (!object || !manager())
        return nullptr;
    // Asking creates an entry when the object has none. With no window it is dropped again below,
    // so a query leaves nothing in the list; the window is read first because forget may free the
    // dialog.
    CommentDialog* dialog = manager()->dialogOf(object);
    IWindow* window = dialog->window();
    if (!window)
        manager()->forget(dialog);
    return window;
}
