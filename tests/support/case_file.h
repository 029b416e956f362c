#pragma once
// Reader of the differential case tables that the Python generators write:
// one case per line, an operation word followed by its arguments; blank lines
// and lines starting with '#' are skipped. Where the environment sets
// ZV_CASE_STRIDE to n (the emulated 32-bit run), every n-th case of each
// operation is kept, the first of each among them, so that every operation
// is still exercised.
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct CaseLine {
    int line;
    std::string op;
    std::vector<std::string> args;
};

// 1, or the n of ZV_CASE_STRIDE: tests that expect a least number of cases
// divide it by this.
inline int caseStride()
{
    const char* text = getenv("ZV_CASE_STRIDE");
    long stride = text ? strtol(text, nullptr, 10) : 1;
    return stride < 1 || stride > 1000000 ? 1 : static_cast<int>(stride);
}

inline std::vector<CaseLine> loadCaseFile(const char* path)
{
    const int stride = caseStride();
    std::map<std::string, int> seen;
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
        if (seen[c.op]++ % stride == 0)
            cases.push_back(c);
    }
    return cases;
}
