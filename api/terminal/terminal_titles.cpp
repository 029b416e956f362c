/*
 * Keeps the numbered window titles in use in one list; a title must be released by the full name
 * that takeTerminalTitle() returned, number included.
 */
#include "api/terminal/terminal_titles.h"

#include "foundation/vector.h"

namespace {

vector<string>& openTitles()
{
    static vector<string> titles;
    return titles;
}

bool taken(const string& title)
{
    vector<string>& titles = openTitles();
    for (uint32_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title)
            return true;
    return false;
}

} // namespace

string takeTerminalTitle(const string& title)
{
    // With "SSH <1>" and "SSH <3>" taken, this stops at "SSH <2>". Whole names are compared, so
    // each title has its own numbering.
    for (uint32_t n = 1;; ++n) {
        string name(title);
        name += " <";
        name += string(n);
        name += '>';
        if (!taken(name)) {
            openTitles().add(name);
            return name;
        }
    }
}

void releaseTerminalTitle(const string& title)
{
    vector<string>& titles = openTitles();
    for (uint32_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) {
            titles.erase(titles.begin() + i);
            return;
        }
}
