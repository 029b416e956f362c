/*
 * Moves a WEP key between a text row and the string member that at() finds in the object. parse
 * always succeeds, because the digit check belongs to validate.
 */
#include "plugins/wavor2/wep_key_convertor.h"

WAVOR2_BEGIN

string WepKeyConvertor::format(const void* object) { return at<string>(object); }

bool WepKeyConvertor::parse(const string& text, void* object)
{
    at<string>(object) = text;
    return true;
}

bool WepKeyConvertor::validate(const string& text)
{
    for (uint32_t i = 0; i < text.length(); ++i) {
        char c = text[i];
        // Folds the case of a copy, so the text stays as typed: "A" passes as "a", "G" becomes "g"
        // and is refused.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool WepKeyConvertor::isSet(const void* object) { return at<string>(object).length() != 0; }

void WepKeyConvertor::reset(void* object) { at<string>(object).clear(); }

WAVOR2_END
