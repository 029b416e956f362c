#pragma once
// What a master password panel hands its listener: OK (0) with the entered
// text, or Cancel (1) with an empty one.
#include "foundation/event.h"
#include "foundation/string.h"
#include "net/crypto/wipe.h"

class PasswordResult : public IEvent {
public:
    enum { OK = 0, CANCEL = 1 };
    PasswordResult(unsigned int code, const string& text) : code(code), text(text) {}
    ~PasswordResult() override { wipe(text); }
    unsigned int getCode() const { return code; }
    const string& getText() const { return text; }

private:
    unsigned int code;
    string text;
};
