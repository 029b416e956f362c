#pragma once
// What the containers use of the logged-in session: the user's policy mask,
// error texts and the error box. The application installs the real session
// later; until then the mask is settable and errors go to the log.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"

// The logged-in user's policy mask: 0x40 reads tables and objects, 0x80
// changes a single object; a map's write mask must be present in full to
// change its objects. All bits until a session sets it.
uint32_t getLoginPolicy();
void setLoginPolicy(uint32_t mask);

// The device's text when it sent one, else the text of the code.
string getErrorDescription(uint32_t code, const string& text);

// Shows an error box for an error reply ("%s - %s (%d)" with the given text,
// the description and the code's low 12 bits); nothing for a reply without
// error. The default hook writes the box's text to the log.
void showError(const string& text, const nv::message& reply);
typedef void (*ShowErrorHook)(const string& text);
ShowErrorHook setShowErrorHook(ShowErrorHook hook);
