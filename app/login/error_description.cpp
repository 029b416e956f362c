/*
 * Builds the text of an error box from what was tried and the device's reply.
 */
#include "app/login/error_description.h"
#include "api/connection/ihandler.h"
#include <stdio.h>

const char* const ERROR_CAPTION = "Quendrix Zorvel Error";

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
    // Only the low 12 bits are shown: 0xFE0006 gives "(6)".
    snprintf(number, sizeof number, " (%d)", static_cast<int>(code & 0xFFF));
    text += number;
    if (text.length() > ERROR_TEXT_MAX)
        text.resize(ERROR_TEXT_MAX);
    return text;
}
