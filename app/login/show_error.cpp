#include "app/login/error_description.h"
#include "kwt/box/box.h"

void showError(const string& caption, const string& text) { showMessageBox(caption, text, nullptr); }

void showError(const string& tried, const nv::message& reply)
{
    const string text = errorReplyText(tried, reply);
    if (!text.empty())
        showError(string(ERROR_CAPTION), text);
}
