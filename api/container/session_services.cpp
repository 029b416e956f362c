/*
 * Keeps two settings for the whole process, the policy mask and the error hook, and turns an error
 * reply into one line of text. showError takes the code and the device's text out of the reply,
 * lets getErrorDescription choose the wording and passes the finished line to the hook.
 */
#include "api/container/session_services.h"

#include <stdio.h>

#include "api/connection/ihandler.h"
#include "foundation/hook.h"
#include "foundation/stream.h"

namespace {

uint32_t policyMask = 0xFFFFFFFFu;

void logError(const string& text) { logStream << "ERROR: " << text << endl; }

ShowErrorHook errorHook = logError;

} // namespace

uint32_t getLoginPolicy() { return policyMask; }

void setLoginPolicy(uint32_t mask) { policyMask = mask; }

string getErrorDescription(uint32_t code, const string& text)
{
    if (!text.empty())
        return text;
    switch (code) {
    case ERROR_BRKPATH:
    case ERROR_NOTIMP: return string("feature is not implemented");
    case ERROR_UNKNOWNID:
    case ERROR_UNKNOWNNEXTID: return string("object doesn't exist");
    case ERROR_EXISTS: return string("object already exists");
    case ERROR_NOTALLOWED: return string("not permitted");
    case ERROR_BUSY: return string("busy");
    case ERROR_TIMEOUT: return string("timeout");
    default: return string("action failed");
    }
}

void showError(const string& text, const nv::message& reply)
{
    uint32_t code = 0;
    string deviceText;
    if (!isError(reply, &code, &deviceText))
        return;
    // "%s - %s (%d)": the caller's text, the description of the code (the
    // device's own text when it sent one), the code's low 12 bits.
    char number[16];
    // The mask leaves at most 4095, so four digits and the terminator fit the buffer. Code
    // 0xfe0008 is shown as 8.
    snprintf(number, sizeof number, "%u", code & 0xFFFu);
    string line = text;
    line += " - ";
    line += getErrorDescription(code, deviceText);
    line += " (";
    line += number;
    line += ")";
    // With a null hook the error is dropped without a trace.
    if (errorHook)
        errorHook(line);
}

ShowErrorHook setShowErrorHook(ShowErrorHook hook) { return exchangeHook(errorHook, hook); }
