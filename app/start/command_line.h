#pragma once
// The program's command line, parsed over UTF-8 arguments. The file system
// and the hand-over input are reached through two small interfaces so that
// every rule can be shown without a process or a disk.
#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// The longest argument taken, in UTF-8 bytes; a longer one is refused, since
// a cut path or password would silently mean something else.
static const uint32_t MAX_ARGUMENT_BYTES = 1023;

extern const char* const USAGE_LINE;

class IFileProbe {
public:
    virtual ~IFileProbe() {}
    // True only for an existing regular file: not a folder, not a device name.
    virtual bool isRegularFile(const string& path) = 0;
    // The full path of the file, or the path unchanged when it cannot be made.
    virtual string fullPath(const string& path) = 0;
};

class IHandOverInput {
public:
    virtual ~IHandOverInput() {}
    // The launch parameters a parent handed over, empty on any failure.
    virtual nv::message readHandOver() = 0;
};

struct CommandLine {
    enum Outcome {
        START,            // go on with the parameters
        USAGE,            // write the usage line, exit 0
        UNKNOWN_ARGUMENT, // "unknown argument - " + argument on standard error, exit 1
        TOO_LONG,         // the argument is longer than MAX_ARGUMENT_BYTES, exit 1
    };
    Outcome outcome;
    nv::message params;
    string argument; // the unknown argument, or the 1-based position of the long one
    // The password came as an argument, which other programs can read.
    bool passwordOnCommandLine = false;
};

// Parses the arguments after the program name, in order.
CommandLine parseCommandLine(const vector<string>& arguments, IFileProbe& files, IHandOverInput& handOver);

// Writes the outcome's text to its stream and gives the exit code, or -1 for START.
int reportCommandLine(const CommandLine& result);
