/*
 * Runs reverse and forward host lookups through Winsock's asynchronous calls and owns the buffers
 * the system fills. Both start functions put a heap record on one shared list; the matching take
 * function finds it by handle, copies the answer out and frees it. A cancel leaves the record
 * listed, so it still counts toward the limit. The list has no lock, so calls must come from one
 * thread.
 */
#include "kwt/widget/host_lookup.h"

#include <string.h>

#include "foundation/vector.h"

namespace {

// The system writes to buffer while the lookup is unanswered, so a record must not move. The list
// holds pointers for that reason: growing it leaves the buffers in place.
struct Lookup {
    HANDLE handle;
    // Large enough for any answer the system gives.
    char buffer[MAXGETHOSTSTRUCT];
};

// At most this many lookups wait for a reply; no new one starts beyond it.
const unsigned int MAX_UNANSWERED = 64;

vector<Lookup*>& lookups()
{
    static vector<Lookup*>* all = new vector<Lookup*>();
    return *all;
}

// The host name of a host entry, read only inside the buffer: the name
// pointer must point into it and the name must end before its end.
bool hostName(const Lookup& l, string* name)
{
    const hostent* entry = reinterpret_cast<const hostent*>(l.buffer);
    const char* n = entry->h_name;
    const char* begin = l.buffer;
    const char* end = l.buffer + sizeof(l.buffer);
    if (!n || n < begin || n >= end)
        return false;
    // The search ends with the buffer: a name starting 10 bytes before the end has 10 bytes in
    // which to find its zero.
    const void* zero = memchr(n, 0, static_cast<size_t>(end - n));
    if (!zero)
        return false;
    name->assign(n, static_cast<uint32_t>(static_cast<const char*>(zero) - n));
    return true;
}

} // namespace

HANDLE startHostLookup(HWND window, unsigned int message, unsigned long address)
{
    if (lookups().size() >= MAX_UNANSWERED)
        return nullptr;
    Lookup* l = new Lookup();
    // A zeroed buffer has a null name pointer, so hostName rejects it if a reply filled nothing
    // in.
    memset(l->buffer, 0, sizeof(l->buffer));
    l->handle = WSAAsyncGetHostByAddr(window, message, reinterpret_cast<const char*>(&address), 4, AF_INET, l->buffer,
                                      sizeof(l->buffer));
    if (!l->handle) {
        delete l;
        return nullptr;
    }
    lookups().add(l);
    return l->handle;
}

void cancelHostLookup(HANDLE lookup)
{
    if (lookup)
        WSACancelAsyncRequest(lookup);
}

bool takeHostLookupReply(HANDLE lookup, unsigned int error, string* name)
{
    vector<Lookup*>& all = lookups();
    for (uint32_t i = 0; i < all.size(); ++i) {
        Lookup* l = all[i];
        if (l->handle != lookup)
            continue;
        all.erase(all.begin() + i);
        // With an error the name stays untouched; without one, an unusable entry empties it.
        if (error == 0 && !hostName(*l, name))
            name->clear();
        delete l;
        return true;
    }
    return false;
}

unsigned int unansweredHostLookups() { return lookups().size(); }

namespace {

// The first IPv4 address of a host entry, read only inside the buffer.
unsigned long firstAddress(const Lookup& l)
{
    const hostent* entry = reinterpret_cast<const hostent*>(l.buffer);
    const char* begin = l.buffer;
    const char* end = l.buffer + sizeof(l.buffer);
    if (entry->h_addrtype != AF_INET || entry->h_length != 4)
        return 0;
    char** list = entry->h_addr_list;
    const char* at = reinterpret_cast<const char*>(list);
    // The first slot of the list must fit in the buffer before list[0] is read; the address it
    // points to then gets its own 4-byte check.
    if (!list || at < begin || at + sizeof(char*) > end)
        return 0;
    const char* first = list[0];
    if (!first || first < begin || first + 4 > end)
        return 0;
    unsigned long address = 0;
    // Copied as bytes because first need not be aligned; the network byte order is kept.
    memcpy(&address, first, 4);
    return address;
}

} // namespace

HANDLE startAddressLookup(HWND window, unsigned int message, const char* name)
{
    if (lookups().size() >= MAX_UNANSWERED)
        return nullptr;
    Lookup* l = new Lookup();
    memset(l->buffer, 0, sizeof(l->buffer));
    l->handle = WSAAsyncGetHostByName(window, message, name, l->buffer, sizeof(l->buffer));
    if (!l->handle) {
        delete l;
        return nullptr;
    }
    lookups().add(l);
    return l->handle;
}

bool takeAddressLookupReply(HANDLE lookup, unsigned int error, unsigned long* address)
{
    vector<Lookup*>& all = lookups();
    for (uint32_t i = 0; i < all.size(); ++i) {
        Lookup* l = all[i];
        if (l->handle != lookup)
            continue;
        all.erase(all.begin() + i);
        *address = error == 0 ? firstAddress(*l) : 0;
        delete l;
        return true;
    }
    return false;
}
