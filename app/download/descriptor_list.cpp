/*
 * Drives the update of the local cache from the device's list. start() fetches the list, needs()
 * parses it and marks which copies are current, and fetchNext() and onFileDone() then take turns
 * until index has passed the last entry. Both the fetch and the listener are called from inside
 * these steps, and a listener may cancel or let go of the object, so methods hold a reference to
 * themselves where they continue afterwards. Once the files are in place, loadFiles() reads them
 * from the folder that parse() chose.
 */
#include "app/download/descriptor_list.h"

#include <string.h>
#include <strings.h>

#include "app/download/cache_disk.h"
#include "app/download/cache_files.h"
#include "app/download/local_name.h"
#include "foundation/js_parser.h"
#include "foundation/stream.h"
#include "gen/predicate/device_facts.h"

namespace {

const char INDEX_NAME[] = "quenlib.jg";

bool endsWithNoCase(const string& text, const char* tail)
{
    // The length is compared first, so the pointer to the tail cannot fall before the start of a
    // short text.
    uint32_t n = static_cast<uint32_t>(strlen(tail));
    return text.length() >= n && strncasecmp(text.c_str() + text.length() - n, tail, n) == 0;
}

// The test avoids the overflow it guards against: with a at 0xFFFFFFF0, a b of 0x0F still fits,
// while 0x10 gives the maximum.
uint32_t addSaturated(uint32_t a, uint32_t b) { return b > 0xFFFFFFFFu - a ? 0xFFFFFFFFu : a + b; }

// Keys are told apart by their first four characters.
bool keyIs(const char* key, const char* kind) { return key && strncmp(key, kind, 4) == 0; }

} // namespace

bool hasDescriptor(textref name) { return hasAddon(name); }

DescriptorList::DescriptorList(IFileFetch* f, const string& app)
    : appFolder(app), fetch(f), index(0), bytesDone(0), bytesNeeded(0), fetched(0), listed(false)
{
    listDoneListener = createListener<DescriptorList>(this, &DescriptorList::onListDone);
    fileDoneListener = createListener<DescriptorList>(this, &DescriptorList::onFileDone);
}

DescriptorList::~DescriptorList()
{
    // The fetch is counted and may outlive this object, so it is stopped and unhooked here.
    if (fetch) {
        fetch->cancel();
        fetch->detach();
    }
}

void DescriptorList::tell()
{
    // A counted copy keeps the listener alive during the call, even if it replaces itself through
    // setListener().
    Reference<EventListener> hold(listener);
    if (!hold)
        return;
    Reference<IEvent> event(new IEvent());
    hold->onEvent(event);
}

void DescriptorList::fail(const string& text)
{
    // The first error is kept; a later one only tells the listener again.
    if (error.empty())
        error = text.empty() ? string("could not fetch file") : text;
    tell();
}

void DescriptorList::start()
{
    // A sink given through setListSink() beforehand is used as it is.
    if (!listSink)
        listSink = new MemorySink();
    fetch->start(listSink, string(listName()), false, listDoneListener);
}

void DescriptorList::onListDone(IEvent*)
{
    // The fetch reports progress through the same listener, so calls before the end are passed
    // over.
    if (!fetch->isDone())
        return;
    Reference<DescriptorList> self(this);
    if (fetch->failed() || !listSink) {
        fail(string("could not fetch index"));
        return;
    }
    const vector<unsigned char>& bytes = listSink->data();
    needs(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

string DescriptorList::parse(const char* text, uint32_t length)
{
    entries.clear();
    folder = string();
    // Only the text before the last "," counts (none without a ",").
    uint32_t used = length;
    // The list is a run of objects each followed by a comma, without brackets. "{A},{B}," is cut
    // to "{A},{B}" and parsed as "[{A},{B}]"; a tail after the last comma is dropped.
    while (used > 0 && text[used - 1] != ',')
        --used;
    if (used > 0)
        --used;
    JSParser parser;
    bool whole = parser.feed("[", 1) == 1;
    if (whole && used > 0)
        whole = parser.feed(text, static_cast<int>(used)) == static_cast<int>(used);
    // Each feed has to take all it was given, and the closing bracket has to complete the tree;
    // otherwise the list is refused as a whole.
    whole = whole && parser.feed("]", 1) == 1 && parser.getState() == JSParser::STATE_DONE;
    const JSNode* list = whole ? parser.root() : nullptr;
    if (!list)
        return string("corrupted list.gum file");
    for (const JSNode* object = list->value.child; object; object = object->next) {
        if (object->kind != JSNode::JS_OBJECT)
            continue;
        ListEntry e;
        e.size = 0;
        e.crc = 0;
        e.present = false;
        for (const JSNode* field = object->value.child; field; field = field->next) {
            // A field counts only with the expected type. A crc given as a string, for example,
            // leaves e.crc at 0.
            if (field->kind == JSNode::JS_NUMBER && keyIs(field->name, "crc"))
                e.crc = static_cast<uint32_t>(field->value.number);
            else if (field->kind == JSNode::JS_NUMBER && keyIs(field->name, "size"))
                e.size = static_cast<uint32_t>(field->value.number);
            else if (field->kind == JSNode::JS_STRING && keyIs(field->name, "name"))
                e.name = string(field->value.text);
            else if (field->kind == JSNode::JS_STRING && keyIs(field->name, "vers"))
                e.version = string(field->value.text);
        }
        bool png = endsWithNoCase(e.name, ".png");
        // Entries without a name or size are dropped without failing the list; a missing version
        // is accepted for images only.
        if (e.name.empty() || e.size == 0 || (e.version.empty() && !png))
            continue;
        // The name becomes part of a local path: one check for the download
        // and the load.
        if (!isPlainFileName(e.name)) {
            logStream << "WARNING: file name not taken from the list: " << e.name << endl;
            continue;
        }
        e.compressed = !png;
        entries.add(e);
    }
    // The first entry for the index file names the cache folder by its version and crc. Without a
    // folder there is nowhere to put the files, so the list is refused.
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != INDEX_NAME)
            continue;
        if (!isPlainFileName(entries[i].version))
            return string("bad quenlib.jg version");
        folder = cacheFolder(appFolder, entries[i].version, entries[i].crc);
        break;
    }
    if (folder.empty())
        return string("no quenlib.jg found");
    return string();
}

uint32_t DescriptorList::needs(const char* text, uint32_t length)
{
    Reference<DescriptorList> self(this);
    string problem = parse(text, length);
    if (!problem.empty()) {
        fail(problem);
        return 0xFFFFFFFFu;
    }
    index = 0;
    bytesNeeded = 0;
    listed = true;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        // The folder chosen by parse() must be set by now, as both the copy and its marker are
        // looked up in it.
        entries[i].present = isCurrent(folder, entries[i].name, entries[i].crc);
        if (!entries[i].present)
            bytesNeeded = addSaturated(bytesNeeded, entries[i].size);
    }
    // Copied out first, because fetchNext() can run the listener.
    uint32_t needed = bytesNeeded;
    fetchNext();
    return needed;
}

void DescriptorList::fetchNext()
{
    while (index < entries.size() && entries[index].present)
        ++index;
    // Also reached straight from needs() when every copy is current, so the listener is told even
    // if nothing was fetched.
    if (index >= entries.size()) {
        tell();
        return;
    }
    const ListEntry& e = entries[index];
    if (e.compressed)
        fileSink = new GzipFileSink();
    else
        fileSink = new FileSink();
    // A failure to create the file ends the whole update; the remaining entries are not tried.
    if (!fileSink->open(cachedFilePath(folder, e.name))) {
        fileSink = nullptr;
        fail(string("could not create file"));
        return;
    }
    fetch->start(fileSink, e.name, e.compressed, fileDoneListener);
}

void DescriptorList::onFileDone(IEvent*)
{
    Reference<DescriptorList> self(this);
    // Told first, while fileSink still counts towards bytesSoFar(). The listener may cancel during
    // this call, which clears fileSink, so the state is checked only afterwards.
    tell();
    if (!fetch->isDone() || !fileSink || index >= entries.size())
        return;
    // Released before the entry's size is added to bytesDone, otherwise bytesSoFar() would count
    // this file twice.
    fileSink = nullptr;
    const ListEntry& e = entries[index];
    if (fetch->failed()) {
        // A partly written or damaged file is no copy of the device's: none
        // is left for a later start to load.
        diskDeleteFile(cachedFilePath(folder, e.name));
        string text = fetch->errorText();
        fail(text.empty() ? string("could not fetch ") + e.name : text);
        return;
    }
    // Written only after a successful fetch. If the program ends earlier, no marker with the new
    // crc vouches for the unfinished copy, and the next start fetches it again.
    writeMarker(folder, e.name, e.crc);
    bytesDone = addSaturated(bytesDone, e.size);
    ++fetched;
    ++index;
    fetchNext();
}

uint32_t DescriptorList::bytesSoFar() const
{
    return addSaturated(bytesDone, fileSink ? const_cast<IFileSink*>(fileSink.get())->received() : 0);
}

void DescriptorList::cancel()
{
    if (fetch)
        fetch->cancel();
    // With the sinks gone, a late call of onListDone() cannot reach needs(), and onFileDone()
    // stops at its check.
    listSink = nullptr;
    fileSink = nullptr;
}

bool DescriptorList::loadFiles(IServiceMaker* maker, LoadedFiles& loaded)
{
    // The names belong to one load, so those of the previous one must go before the first is
    // added.
    clearAddonNames();
    // The index file is loaded before the other descriptors, whatever its place in the list; the
    // loop below skips it.
    if (!loadDescriptorFile(cachedFilePath(folder, string(INDEX_NAME)), maker))
        return false;
    static const char* const sheets[3] = {"icons.png", "icons24.png", "icons32.png"};
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const string& name = entries[i].name;
        if (name == INDEX_NAME)
            continue;
        bool sheet = false;
        // Sheets are not parsed, only their paths are handed on; the position in the array is the
        // slot for 16, 24 or 32 pixels.
        for (int s = 0; s < 3; ++s)
            if (name == sheets[s]) {
                loaded.iconSheets[s] = cachedFilePath(folder, name);
                sheet = true;
            }
        if (sheet || endsWithNoCase(name, ".png") || !isPlainFileName(name))
            continue;
        // Cut at the last dot, unlike the marker's name: "a.b.jg" is added as "a.b". A name
        // without a dot is added whole.
        uint32_t dot = name.length();
        while (dot > 0 && name[dot - 1] != '.')
            --dot;
        addAddonName(dot ? string(name.data(), dot - 1) : name);
        if (!loadDescriptorFile(cachedFilePath(folder, name), maker))
            return false;
    }
    return true;
}
