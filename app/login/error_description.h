#pragma once
#include "foundation/message.h"
#include "foundation/string.h"

// The text for a device error: the device's own text when it sent one, else
// the description of the code.
string getErrorDescription(unsigned int code, const string& deviceText);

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
// Shows the box for an error reply under ERROR_CAPTION; nothing for a success.
void showError(const string& tried, const nv::message& reply);
