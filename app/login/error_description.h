#pragma once
#include "api/container/session_services.h"
#include "foundation/message.h"
#include "foundation/string.h"

// getErrorDescription (the text for a device error) and showError for an
// error reply are the object layer's (session_services.h): one definition
// for the program; the reply's box is shown through showErrorBox, which the
// start-up installs as that layer's hook.

// The longest text an error box shows.
static const uint32_t ERROR_TEXT_MAX = 511;

// The text of the box for what the user tried and the reply:
// "<tried> - <description> (<code & 0xFFF>)", cut at ERROR_TEXT_MAX; empty
// when the reply is not an error.
string errorReplyText(const string& tried, const nv::message& reply);

// The caption of every error box for a reply.
extern const char* const ERROR_CAPTION;

// Shows a message box with the caption and text, without a listener.
void showError(const string& caption, const string& text);
// Shows the box of an error reply's text under ERROR_CAPTION, cut at
// ERROR_TEXT_MAX.
void showErrorBox(const string& text);
