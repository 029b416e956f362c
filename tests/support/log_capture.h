#pragma once
// Collects what is written to the log stream while it lives, so that tests can
// check log lines.
#include <string>

#include "foundation/stream.h"

class LogCapture {
public:
    LogCapture() : previous(logStream.rdbuf(&buffer)) {}
    ~LogCapture() { logStream.rdbuf(previous); }

    std::string text() const
    {
        string s = buffer.str();
        return std::string(s.data(), s.length());
    }
    bool contains(const char* line) const { return text().find(line) != std::string::npos; }
    void clear() { buffer.str(string()); }

private:
    stringbuf buffer;
    streambuf* previous;
};
