/*
 * Shows error texts in a message box; showErrorBox() first cuts its text to ERROR_TEXT_MAX
 * characters under a fixed caption.
 */
#include "app/login/error_description.h"
#include "kwt/box/box.h"

void showError(const string& caption, const string& text) { showMessageBox(caption, text, nullptr); }

void showErrorBox(const string& text)
{
    string shown = text;
    if (shown.length() > ERROR_TEXT_MAX)
        shown.resize(ERROR_TEXT_MAX);
    showError(string(ERROR_CAPTION), shown);
}
