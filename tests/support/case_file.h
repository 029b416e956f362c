#pragma once
// Reader of the differential case tables that the Python generators write:
// one case per line, an operation word followed by its arguments; blank lines
// and lines starting with '#' are skipped.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct CaseLine {
    int line;
    std::string op;
    std::vector<std::string> args;
};

inline std::vector<CaseLine> loadCaseFile(const char* path)
{
    std::vector<CaseLine> cases;
    std::ifstream in(path);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        CaseLine c;
        c.line = line;
        words >> c.op;
        std::string w;
        while (words >> w)
            c.args.push_back(w);
        cases.push_back(c);
    }
    return cases;
}
