#pragma once
// The text of a C getter that writes at most size bytes with its terminator
// and returns the text's length (asked first with no buffer).
#include <string>

inline std::string textOf(unsigned int (*get)(char*, unsigned int))
{
    std::string text(get(nullptr, 0) + 1, '\0');
    get(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    return text;
}
