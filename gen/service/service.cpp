// Invariants: the registry holds one reference to each entry; an entry owns
// its types and predicate and holds one reference to each producer. Every
// text of an entry read from a node is its own copy; the code builders'
// texts are copied too, so that one destructor frees them all.
#include "gen/service/service.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/base.h"
#include "foundation/object_set.h"
#include "foundation/sized_block.h"
#include "foundation/type_ids.h"
#include "gen/predicate/predicate.h"
#include "gen/service/load_set.h"
#include "gen/form/iobject_window.h"
#include "gen/service/service_launcher.h"
#include "gen/service/service_pages.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/create_type.h"
#include "gen/type/run_kind_support.h"
#include "gen/type/ctype.h"
#include "gen/type/table_window_fill.h"
#include "kwt/model/object_provider.h"
#include "views/skin.h"

namespace {

vector<ServiceEntry*>& registry()
{
    static vector<ServiceEntry*>* entries = new vector<ServiceEntry*>();
    return *entries;
}

void append(ServiceEntry* entry)
{
    entry->addRef();
    registry().add(entry);
}

bool sameText(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

uint32_t numberOr(const JSNode* node, uint32_t otherwise)
{
    return node->kind == JSNode::JS_NUMBER ? static_cast<uint32_t>(node->value.number) : otherwise;
}

string textOr(const char* text) { return string(text ? text : ""); }

ServiceProducerWrapper producerWrapper = nullptr;
ServiceWindowSetUp windowSetUp = nullptr;

class ServiceProvider : public IObjectProvider {
public:
    void lookup(const string& key, unsigned int, IObjectConsumer* consumer) override
    {
        IWindowProducer* found = nullptr;
        for (uint32_t i = 0; !found && i < registry().size(); ++i)
            found = registry()[i]->findProducer(key);
        // The window manager takes a producer in place of an object.
        if (found && producerWrapper)
            consumer->objectFound(producerWrapper(found));
        else
            consumer->objectFound(reinterpret_cast<IObject*>(found));
    }
};

} // namespace

namespace {

// A title without its surrounding blanks; empty for null.
textref keyText(const char* title)
{
    if (!title)
        return textref();
    const char* from = title;
    const char* to = title + strlen(title);
    while (from < to && (*from == ' ' || *from == '\t'))
        ++from;
    while (to > from && (to[-1] == ' ' || to[-1] == '\t'))
        --to;
    return textref(from, static_cast<uint32_t>(to - from));
}

// Appends the text lowered, into room the caller reserved: a string grows
// by exactly what is appended, so a byte at a time is a block per byte.
void appendLowered(string& into, textref text)
{
    const uint32_t at = into.length();
    into.append(text.data(), text.length());
    for (uint32_t i = at; i < into.length(); ++i)
        if (into[i] >= 'A' && into[i] <= 'Z')
            into[i] = static_cast<char>(into[i] - 'A' + 'a');
}

} // namespace

string serviceKey(const char* title)
{
    const textref text = keyText(title);
    string key;
    if (text.empty())
        return key;
    key.reserve(text.length());
    appendLowered(key, text);
    return key;
}

void* ServiceEntry::operator new(size_t size)
{
    void* entry = sizedBlockResize(sizedBlockInDescriptorBlocks(), size);
    if (!entry)
        fatalStop("ServiceEntry: out of memory");
    return entry;
}

void ServiceEntry::operator delete(void* entry) { sizedBlockFree(entry); }

ServiceEntry::ServiceEntry()
    : group(nullptr), name(nullptr), title(nullptr), prio(500), predicate(nullptr), disabled(false), selector(false),
      nonpublic(false), icon(0), groupIcon(0), skin(nullptr), groupSkin(nullptr), key(""), typesWhole(0)
{
    types.growInDescriptorBlocks();
}

ServiceEntry::~ServiceEntry()
{
    for (uint32_t i = 0; i < producers.size(); ++i)
        if (producers[i])
            producers[i]->release();
    for (uint32_t i = types.size(); i-- > 0;)
        if (!leavesTypeWhole(i))
            delete types[i];
    delete predicate;
}

// While no object of a set is kept, a type noted whole holds nothing its
// set's drop would lose, and the note alone tells: the delete reads none of
// its lines. Once a type noted whole took something of no set, each is
// asked; once an object is kept, any may hold a slot marked to be visited,
// and every type is.
bool ServiceEntry::leavesTypeWhole(uint32_t index) const
{
    if (index >= 64 || (typesWhole >> index & 1) == 0 || ObjectSet::anyKept())
        return false;
    return !CType::anyWholeTookOutside() || types[index]->goesWhole();
}

void ServiceEntry::setTexts(const char* groupText, const char* nameText, const char* titleText)
{
    const char* const from[3] = {groupText, nameText, titleText};
    size_t lengths[3];
    const textref keyFrom = keyText(titleText);
    size_t bytes = keyFrom.length() + 1;
    for (int i = 0; i < 3; ++i) {
        lengths[i] = from[i] ? strlen(from[i]) + 1 : 0;
        bytes += lengths[i];
    }
    vector<char> block;
    block.growInDescriptorBlocks();
    block.resize(static_cast<uint32_t>(bytes));
    const char* to[3] = {nullptr, nullptr, nullptr};
    char* at = block.begin();
    for (int i = 0; i < 3; ++i)
        if (lengths[i]) {
            memcpy(at, from[i], lengths[i]);
            to[i] = at;
            at += lengths[i];
        }
    char* lowered = at;
    for (uint32_t i = 0; i < keyFrom.length(); ++i) {
        const char c = keyFrom.data()[i];
        lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lowered[keyFrom.length()] = '\0';
    // The old block goes last: a text given may lie in it.
    texts.swap(block);
    group = to[0];
    name = to[1];
    title = to[2];
    key = lowered;
}

void* ServiceEntry::cast(unsigned int id)
{
    return id == TYPE_ID_WINDOW_PRODUCER ? static_cast<IService*>(this) : nullptr;
}

bool ServiceEntry::predicateHolds() { return !predicate || predicate->test(nullptr); }

IBase* ServiceEntry::createWindow() { return slotWindowBase(makeWindow()); }

IWindow* ServiceEntry::makeWindow()
{
    if (disabled || !predicateHolds())
        return nullptr;
    if (selector)
        return pagedWindow();
    uint32_t listed = 0;
    for (uint32_t i = 0; i < types.size(); ++i)
        if (types[i]->isListed())
            ++listed;
    if (listed > 0 && types[0]->isListed())
        return tableWindow(listed);
    // The form road: the first titled type that gives a window of its own,
    // unless a listed table comes first. A form window then lists the
    // later types the user may open from it; any other window is the
    // answer as it is.
    IWindow* window = nullptr;
    IObjectWindow* form = nullptr;
    for (uint32_t i = 0; i < types.size(); ++i) {
        CType* type = types[i];
        if (!type->getTitle())
            continue;
        if (!window) {
            if (type->isListed())
                return tableWindow(listed);
            window = type->open(false);
            IBase* base = window ? slotWindowBase(window) : nullptr;
            form = base ? static_cast<IObjectWindow*>(base->cast(TYPE_ID_OBJECT_WINDOW)) : nullptr;
            if (window && !form)
                return window;
            continue;
        }
        if (i < producers.size() && producers[i] && opensHere(type)) {
            Reference<ISlotButtons> buttons(slotButtonsOf(form));
            addOpenEntry(type, buttons.get());
        }
    }
    return window;
}

bool ServiceEntry::opensHere(CType* type)
{
    return type->getTitle() && !type->isHidden() && (!type->getPredicate() || type->getPredicate()->test(nullptr));
}

// A page for each titled, shown type whose window opens embedded; the
// window chooses the page to show once all are in.
IWindow* ServiceEntry::pagedWindow()
{
    IServicePages* pages = makeServicePages(textOr(title));
    if (!pages)
        return nullptr;
    for (uint32_t i = 0; i < types.size(); ++i) {
        CType* type = types[i];
        if (!opensHere(type))
            continue;
        if (IWindow* page = type->open(true))
            pages->addTypePage(string(type->getTitle()), page, type->currentObject());
    }
    pages->finish();
    return pages->pagesWindow();
}

// One table window for the service's types: with more than one listed
// type, a tab for each (a type whose skin entry is hidden gets none); every
// type fills the current pane (tables) or adds to the window.
IWindow* ServiceEntry::tableWindow(uint32_t listed)
{
    Skin* global = currentSkin();
    Skin* own = skin ? skin : global;
    const bool tabbed = listed > 1;
    ITableWindowFill* window = nullptr;
    for (uint32_t i = 0; i < types.size(); ++i) {
        CType* type = types[i];
        if (type->isHidden())
            continue;
        Skin* entry = type->getTitle() ? own->lookup(string(type->getTitle())) : global;
        if (!window) {
            window = makeTableWindow(entry->titleOr(textOr(title)), tabbed);
            if (!window)
                return nullptr;
        }
        if (tabbed && type->isListed()) {
            if (entry->hidden)
                continue;
            window->addPane(entry->nameOr(textOr(type->getTitle())));
        }
        type->attachToWindow(window->getWindow());
    }
    if (window && windowSetUp)
        windowSetUp(name, window->getWindow());
    return window ? window->getWindow() : nullptr;
}

void ServiceEntry::start()
{
    if (disabled)
        return;
    // Lookups by text: most entries have no children, and then no key text
    // is made for them.
    Skin* global = currentSkin();
    if (group) {
        groupSkin = global->lookup(group);
        skin = groupSkin->lookup(name);
    } else {
        skin = name ? global->lookup(name) : global;
    }
    for (uint32_t i = 0; i < types.size(); ++i) {
        const char* typeTitle = types[i]->getTitle();
        types[i]->attach(typeTitle ? skin->lookup(typeTitle) : global);
    }
    if (!predicate)
        addLauncherEntry();
    for (uint32_t i = 0; i < producers.size(); ++i)
        if (producers[i])
            producers[i]->release();
    producers.clear();
    producers.reserve(types.size());
    for (uint32_t i = 0; i < types.size(); ++i) {
        ServiceTypeProducer* p = nullptr;
        if (i > 0 && types[i]->getTitle()) {
            p = new ServiceTypeProducer(producerKey(types[i]->getTitle()), types[i]);
            p->addRef();
        }
        producers.add(p);
    }
}

// "<service key>/<type key>" in one block of its length.
string ServiceEntry::producerKey(const char* typeTitle) const
{
    const textref typeKey = keyText(typeTitle);
    string made;
    made.reserve(static_cast<uint32_t>(strlen(key)) + 1 + typeKey.length());
    made += key;
    made += '/';
    appendLowered(made, typeKey);
    return made;
}

void ServiceEntry::update()
{
    if (disabled)
        return;
    if (predicate) {
        if (!predicate->test(nullptr))
            return;
        addLauncherEntry();
    }
    for (uint32_t i = 0; i < types.size(); ++i)
        types[i]->update();
}

void ServiceEntry::stop()
{
    for (uint32_t i = types.size(); i-- > 0;)
        types[i]->release();
}

void ServiceEntry::addLauncherEntry()
{
    if (nonpublic)
        return;
    const ServiceLauncher& launcher = serviceLauncher();
    Skin* entrySkin = skin ? skin : emptySkin();
    if (group) {
        Skin* groupEntry = groupSkin ? groupSkin : emptySkin();
        const string groupText = groupEntry->nameOr(string(group));
        if (!groupEntry->hidden && !entrySkin->hidden && launcher.addToGroup)
            launcher.addToGroup(this, groupText, entrySkin->nameOr(textOr(name)), prio);
        if (groupIcon != 0 && launcher.setGroupIcon)
            launcher.setGroupIcon(groupText, groupIcon, prio);
        return;
    }
    if (!name || entrySkin->hidden || !launcher.add)
        return;
    launcher.add(this, entrySkin->nameOr(string(name)), icon, prio);
}

IWindowProducer* ServiceEntry::findProducer(const string& wanted)
{
    if (wanted == key)
        return this;
    for (uint32_t i = 0; i < producers.size(); ++i)
        if (producers[i] && producers[i]->key == wanted)
            return producers[i];
    return nullptr;
}

bool ServiceEntry::add(CType* type)
{
    if (!type)
        return false;
    if (!type->realize()) {
        delete type;
        return false;
    }
    if (types.size() < 64 && type->noteGoesWhole())
        typesWhole |= uint64_t(1) << types.size();
    types.add(type);
    return true;
}

CType* ServiceEntry::findType(const char* typeTitle)
{
    for (uint32_t i = 0; i < types.size(); ++i)
        if (sameText(types[i]->getTitle(), typeTitle))
            return types[i];
    return nullptr;
}

IWindowProducer* ServiceEntry::findProducerByTitle(const char* typeTitle)
{
    if (!typeTitle || (!types.empty() && sameText(types[0]->getTitle(), typeTitle)))
        return this;
    for (uint32_t i = 1; i < types.size() && i < producers.size(); ++i)
        if (sameText(types[i]->getTitle(), typeTitle))
            return producers[i];
    return nullptr;
}

void ServiceEntry::read(const JSNode* node)
{
    const JSNode* list = nullptr;
    // The last of each text key wins; a value that is not a text is none.
    const JSNode* textKeys[3] = {nullptr, nullptr, nullptr};
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "name")) {
            textKeys[1] = c;
        } else if (isKey(c, "title")) {
            textKeys[2] = c;
        } else if (isKey(c, "group")) {
            textKeys[0] = c;
        } else if (isKey(c, "prio")) {
            prio = numberOr(c, 500);
        } else if (isKey(c, "icon")) {
            icon = numberOr(c, 0);
        } else if (isKey(c, "groupIcon")) {
            groupIcon = numberOr(c, 0);
        } else if (isKey(c, "nonpublic")) {
            nonpublic = nonZeroFlag(c);
        } else if (isKey(c, "selector")) {
            selector = nonZeroFlag(c);
        } else if (isKey(c, "pred")) {
            delete predicate;
            predicate = createPredicate(c);
        } else if (isKey(c, "c")) {
            list = c;
        }
    }
    const char* given[3];
    for (int i = 0; i < 3; ++i)
        given[i] = textKeys[i] && textKeys[i]->kind == JSNode::JS_STRING ? textKeys[i]->value.text : nullptr;
    setTexts(given[0], given[1], given[2]);
    types.reserve(list ? list->childCount() : 0);
    for (const JSNode* t = firstChild(list); t; t = t->next)
        add(createType(t));
}

IBase* ServiceTypeProducer::createWindow() { return slotWindowBase(type->open(false)); }

CService::CService(const JSNode* node) : entry(new ServiceEntry())
{
    entry->read(node);
    append(entry);
}

CService::CService(const char* group, const char* name, const char* title, unsigned int prio)
    : entry(new ServiceEntry())
{
    entry->setTexts(group, name, title);
    entry->prio = prio;
    append(entry);
}

CService::CService(const char* name, const char* title, unsigned int prio) : CService(nullptr, name, title, prio) {}

CService& CService::add(CType& type)
{
    entry->add(&type);
    return *this;
}

CService& CService::nonpublic()
{
    entry->nonpublic = true;
    return *this;
}

CService& CService::selector()
{
    entry->selector = true;
    return *this;
}

CService& CService::icon(unsigned int index)
{
    entry->icon = index;
    return *this;
}

CService& CService::groupIcon(unsigned int index)
{
    entry->groupIcon = index;
    return *this;
}

CService& CService::on(Predicate* predicate)
{
    delete entry->predicate;
    entry->predicate = predicate;
    return *this;
}

void CService::broadcastStart()
{
    for (uint32_t i = 0; i < registry().size(); ++i)
        registry()[i]->start();
}

void CService::broadcastUpdate()
{
    for (uint32_t i = 0; i < registry().size(); ++i)
        registry()[i]->update();
}

uint32_t serviceCount() { return registry().size(); }
ServiceEntry* serviceAt(uint32_t index) { return index < registry().size() ? registry()[index] : nullptr; }

void clearServices()
{
    if (serviceLauncher().clear)
        serviceLauncher().clear();
    vector<ServiceEntry*> gone;
    gone.swap(registry());
    // Each entry is freed while its objects are still in the cache (a set
    // is far larger than the cache). The last one first, so that a map's
    // parent, registered before it, outlives its delete.
    //
    // The types' and slots' destructors end what their release ends, so an
    // entry freed need not be stopped first, unless a window took from the
    // load: what it made (a lookup's convertor over another type's map)
    // must let go while every type of the entry is there. A stop pass read
    // every visited slot before its delete, a fifth of the clear.
    const bool takenFrom = ObjectSet::anyKept();
    for (uint32_t i = gone.size(); i-- > 0;) {
        if (takenFrom || gone[i]->getReferenceCount() > 1)
            gone[i]->stop();
        gone[i]->release();
    }
    // The load's objects that their owners did not delete outlive its set.
    endLoadSet();
}

ServiceWindowSetUp setServiceWindowSetUp(ServiceWindowSetUp setUp)
{
    ServiceWindowSetUp previous = windowSetUp;
    windowSetUp = setUp;
    return previous;
}

ServiceEntry* getService(const char* group, const char* name)
{
    if (!name)
        return nullptr;
    for (uint32_t i = 0; i < registry().size(); ++i) {
        ServiceEntry* e = registry()[i];
        const bool groupMatches = (!group && !e->group) || sameText(group, e->group);
        if (groupMatches && sameText(name, e->name))
            return e;
    }
    return nullptr;
}

void disableService(const char* group, const char* name)
{
    if (ServiceEntry* e = getService(group, name))
        e->disable();
}

ServiceProducerWrapper setServiceProducerWrapper(ServiceProducerWrapper wrapper)
{
    ServiceProducerWrapper previous = producerWrapper;
    producerWrapper = wrapper;
    return previous;
}

void registerServiceProvider()
{
    static ServiceProvider* provider = nullptr;
    if (provider)
        return;
    provider = new ServiceProvider();
    provider->addRef();
    registerProvider(string("srvc"), provider);
}
