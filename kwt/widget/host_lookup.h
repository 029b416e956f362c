#pragma once
// The buffers of asynchronous reverse lookups (WSAAsyncGetHostByAddr). The
// system writes a lookup's buffer before it posts the reply, and may do so
// even after a cancel that reported success, so a buffer lives until its
// reply arrived; one whose reply never comes is kept for the program's life.
// Replies are matched to their lookup by handle.
// Winsock's header comes before the system's own.
#include <winsock2.h>

#include <windows.h>

#include "foundation/string.h"

// Starts a reverse lookup of an IPv4 address (network byte order) whose
// reply goes to the window as the message; null when none could start (the
// system refused, or too many lookups are still unanswered).
HANDLE startHostLookup(HWND window, unsigned int message, unsigned long address);
// Cancels a lookup; its buffer stays until a reply comes, if one does.
void cancelHostLookup(HANDLE lookup);
// Takes a reply: false when the handle is no lookup of ours. Otherwise the
// buffer is released and the name is set when the reply carries no error
// and a host name lies within the buffer (left as it was otherwise).
[[nodiscard]] bool takeHostLookupReply(HANDLE lookup, unsigned int error, string* name);
// Lookups whose reply has not come yet.
unsigned int unansweredHostLookups();

// Forward lookups (WSAAsyncGetHostByName) of a host name, in the same
// buffers: each lives until its reply arrived, also past a cancel.
HANDLE startAddressLookup(HWND window, unsigned int message, const char* name);
// Takes a reply: false when the handle is no lookup of ours. Otherwise the
// buffer is released and the address (network byte order) is the first of
// the answer when it carries no error and the address lies within the
// buffer, else 0.
[[nodiscard]] bool takeAddressLookupReply(HANDLE lookup, unsigned int error, unsigned long* address);
