/*
 * Describes a command that is sent once, or a terminal that is opened, from a single record held
 * by a runner. The runner is made by init, or on demand by currentObject, and is kept until
 * release. Opening a type with slots shows a form on the record; without slots it runs at once, or
 * asks first when there is a confirmation text.
 */
#include "gen/type/cdoit.h"

#include <stdlib.h>

#include "gen/slots/descriptor_keys.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_kind_support.h"
#include "gen/type/run_window_maker.h"
#include "kwt/box/answer_event.h"
#include "views/skin.h"

namespace {

// Runs the doit when the question is answered yes.
class ConfirmListener : public EventListener {
public:
    explicit ConfirmListener(CDoit* d) : doit(d) {}
    // The cast is unchecked, so this listener may be given only to a source that sends
    // AnswerEvents. A null event counts as no answer.
    void onEvent(IEvent* event) override
    {
        // 1 is Yes.
        if (event && static_cast<AnswerEvent*>(event)->getValue() == 1)
            doit->run();
    }
    CDoit* doit; // the service owns its types for the session
};

} // namespace

CDoit::CDoit(bool t)
    : terminal(t), cmd(0xFFFFFFFFu), progress(nullptr), confirm(nullptr), errorprefix(nullptr), autoreset(false)
{
}

CDoit::~CDoit()
{
    free(const_cast<char*>(progress));
    free(const_cast<char*>(confirm));
    free(const_cast<char*>(errorprefix));
}

void CDoit::setTexts(const char* confirmText, const char* errorPrefix)
{
    if (confirmText) {
        free(const_cast<char*>(confirm));
        confirm = copyText(confirmText);
    }
    if (errorPrefix) {
        free(const_cast<char*>(errorprefix));
        errorprefix = copyText(errorPrefix);
    }
}

bool CDoit::readDoitKey(const JSNode* c)
{
    if (isKey(c, "autoreset"))
        autoreset = nonZeroFlag(c);
    else if (isKey(c, "cmd"))
        cmd = numberKey(c, 0xFFFFFFFFu);
    else if (isKey(c, "confirm"))
        replaceText(confirm, c);
    else if (isKey(c, "errorprefix"))
        replaceText(errorprefix, c);
    else if (isKey(c, "progress"))
        replaceText(progress, c);
    else
        return false;
    return true;
}

void CDoit::read(const JSNode* node)
{
    // The slots wait until the other keys are read, wherever "c" stands in the node.
    const JSNode* list = nullptr;
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (!readDoitKey(c))
            readCommonKey(c);
    }
    if (list)
        readSlotList(list);
}

bool CDoit::realize()
{
    defaultName(this);
    // Without a packer the terminal would get none of the form's values.
    packsWithoutPath = terminal;
    return CType::realize();
}

void CDoit::init()
{
    // The runner holds the record the user fills in, so a second init must not replace it.
    if (runner)
        return;
    // The terminal opener takes neither the command number nor the error title and question text,
    // so this branch leaves before they are used.
    if (terminal) {
        runner = createTerminalOpener(newRecord(), openTerminalFor);
        return;
    }
    runner = createCommandRunner(newRecord(), containerPath(this), cmd);
    if (errorprefix)
        runner->setErrorTitle(string(errorprefix));
    if (confirm)
        runner->setText(string(confirm));
}

void CDoit::release()
{
    CType::release();
    runner = nullptr;
}

IObject* CDoit::currentObject()
{
    // The type may be asked for its object before init has run, so attaching is tried first. The
    // runner is tested again because there may still be none.
    if (!runner)
        attach(currentSkin());
    return runner ? runner->getObject() : nullptr;
}

void CDoit::run()
{
    // A non-null object also proves that the runner exists, since currentObject takes the object
    // from it.
    if (IObject* object = currentObject())
        runner->commitChanges(object, nullptr);
}

IWindow* CDoit::open(bool flag)
{
    // The list can hold null entries, so its size alone does not tell: a list with one null entry
    // counts as having no slots.
    bool hasSlots = false;
    for (uint32_t i = 0; i < getSlots().size() && !hasSlots; ++i)
        hasSlots = getSlots()[i] != nullptr;
    if (hasSlots)
        return createWindow(currentObject(), flag);
    IObject* object = currentObject();
    if (!object)
        return nullptr;
    // With a confirmation text but no maker for the question, neither branch is taken, so the
    // command is not sent unasked.
    if (confirm && runWindowMaker().confirm) {
        Reference<EventListener> answer(new ConfirmListener(this));
        runWindowMaker().confirm(object->getName(), string(confirm), answer);
    } else if (!confirm) {
        run();
    }
    return nullptr;
}

IWindow* CDoit::createWindow(IObject* object, bool)
{
    if (!object || !runWindowMaker().doit)
        return nullptr;
    // The record lives as long as the runner. Without autoreset, a form opened again starts from
    // the values entered last time.
    if (autoreset)
        reset(static_cast<GenericObject*>(object));
    return runWindowMaker().doit(this, object);
}

CDoit& CDoit::path(uint32_t first, uint32_t second, uint32_t third)
{
    setPath(first, second, third);
    return *this;
}

CDoit& cdoit(const char* title)
{
    CDoit* type = new CDoit();
    type->setTitle(title);
    return *type;
}

CDoit& cterminal(const char* title)
{
    CDoit* type = new CDoit(true);
    type->setTitle(title);
    return *type;
}

CType* readDoitType(const JSNode* node)
{
    CDoit* type = new CDoit(false);
    type->read(node);
    return type;
}

CType* readTerminalType(const JSNode* node)
{
    CDoit* type = new CDoit(true);
    type->read(node);
    return type;
}

void CDoit::attachToWindow(IWindow* window) { addOpenEntry(this, window); }
