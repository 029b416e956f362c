#include "kwt/table/lower_cased.h"

string lowerCased(string const& text)
{
    string out(text);
    for (uint32_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
