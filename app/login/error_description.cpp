#include "app/login/error_description.h"
#include "api/connection/ihandler.h"
#include <stdio.h>

const char* const ERROR_CAPTION = "Quendrix Zorvel Error";

namespace {

struct CodeText {
    uint32_t code;
    const char* text;
};

const CodeText DESCRIPTIONS[] = {
    {ERROR_BRKPATH, "feature is not implemented"},
    {ERROR_NOTIMP, "feature is not implemented"},
    {ERROR_UNKNOWNID, "object doesn't exist"},
    {ERROR_UNKNOWNNEXTID, "object doesn't exist"},
    {ERROR_EXISTS, "object already exists"},
    {ERROR_NOTALLOWED, "not permitted"},
    {ERROR_BUSY, "busy"},
    {ERROR_TIMEOUT, "timeout"},
};

} // namespace

string getErrorDescription(unsigned int code, const string& deviceText)
{
    if (!deviceText.empty())
        return deviceText;
    for (const CodeText& d : DESCRIPTIONS) {
        if (d.code == code)
            return string(d.text);
    }
    return string("action failed");
}

string errorReplyText(const string& tried, const nv::message& reply)
{
    uint32_t code = 0;
    string deviceText;
    if (!isError(reply, &code, &deviceText))
        return string();
    string text = tried;
    text += " - ";
    text += getErrorDescription(code, deviceText);
    char number[16];
    snprintf(number, sizeof number, " (%d)", static_cast<int>(code & 0xFFF));
    text += number;
    if (text.length() > ERROR_TEXT_MAX)
        text.resize(ERROR_TEXT_MAX);
    return text;
}
