/*
 * Turns the argument list into an outcome with launch parameters, and the outcome into a message
 * and an exit code. One pass checks the lengths of all arguments, and a second walks them from
 * left to right, trying options before positional words. Positional words fill the fields of a
 * table in order. Files and the hand-over are reached only through the interfaces passed in.
 */
#include "app/start/command_line.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

const char* const USAGE_LINE = "usage: zorvel [--vinex <vinex>] [<connect-to> [<login> [<password> [<session>]]]]";

namespace {

// The order is the order on the command line, as the usage line shows it; an entry's index is the
// value of positional when its word is read.
const uint32_t POSITIONAL_FIELDS[] = {PARAM_ADDRESS, PARAM_LOGIN, PARAM_PASSWORD, PARAM_SESSION};
const uint32_t POSITIONAL_COUNT = sizeof POSITIONAL_FIELDS / sizeof POSITIONAL_FIELDS[0];

bool is(const string& argument, const char* text) { return argument.compare(text) == 0; }

CommandLine outcome(CommandLine::Outcome what, const nv::message& params, const string& argument,
                    bool passwordArgument = false)
{
    CommandLine result;
    result.outcome = what;
    result.params = params;
    result.argument = argument;
    result.passwordOnCommandLine = passwordArgument;
    return result;
}

} // namespace

CommandLine parseCommandLine(const vector<string>& arguments, IFileProbe& files, IHandOverInput& handOver)
{
    nv::message params;
    // Refused before anything is read or set, so a refused command line has
    // no effect at all.
    for (uint32_t k = 0; k < arguments.size(); ++k) {
        // The position is passed on in place of the text: a long arguments[2] is reported as 3.
        if (arguments[k].length() > MAX_ARGUMENT_BYTES)
            return outcome(CommandLine::TOO_LONG, params, string(k + 1));
    }
    uint32_t positional = 0;
    bool vinexNext = false;
    bool passwordArgument = false;
    for (uint32_t k = 0; k < arguments.size(); ++k) {
        const string& argument = arguments[k];
        // Tested before all else, so the words after it are taken as local files even when they
        // look like options.
        if (is(argument, "--")) {
            vector<string> localFiles;
            for (uint32_t rest = k + 1; rest < arguments.size(); ++rest)
                localFiles.push_back(arguments[rest]);
            params.setStringArray(PARAM_LOCAL_FILES, localFiles);
            break;
        }
        if (is(argument, "-")) {
            // The hand-over replaces everything collected so far, and later arguments are set on
            // top of it. A password given earlier is gone with the rest, so its mark is cleared.
            params = handOver.readHandOver();
            passwordArgument = false;
        } else if (is(argument, "--help") || is(argument, "-?") || is(argument, "-h")) {
            return outcome(CommandLine::USAGE, params, argument);
        } else if (is(argument, "--nosecure")) {
            params.setBool(PARAM_SECURE, false);
        } else if (is(argument, "--vinex")) {
            vinexNext = true;
        } else if (vinexNext) {
            vinexNext = false;
            nv::message route;
            route.setString(PARAM_ADDRESS, argument);
            params.setMessage(PARAM_VINEX_ROUTE, route);
        } else if (positional == POSITIONAL_COUNT) {
            // Comes before the file test, so a word after the four fields are filled is refused
            // even if it names a file.
            return outcome(CommandLine::UNKNOWN_ARGUMENT, params, argument);
        } else if (positional == 0 && files.isRegularFile(argument)) {
            // positional stays at 0, so the next word is still the address: a list file followed
            // by "host bob" gives address host and login bob. Later words are not tried as files,
            // so a password that matches a file name stays a password.
            params.setString(PARAM_ADDRESS_LIST, files.fullPath(argument));
        } else {
            // Becomes true at index 2, the password's place, and then holds for the words after
            // it.
            passwordArgument = passwordArgument || POSITIONAL_FIELDS[positional] == PARAM_PASSWORD;
            params.setString(POSITIONAL_FIELDS[positional++], argument);
        }
    }
    return outcome(CommandLine::START, params, string(), passwordArgument);
}

int reportCommandLine(const CommandLine& result)
{
    switch (result.outcome) {
    case CommandLine::USAGE: logStream << USAGE_LINE << endl; return 0;
    case CommandLine::UNKNOWN_ARGUMENT: errorStream << "unknown argument - " << result.argument << endl; return 1;
    case CommandLine::TOO_LONG:
        // Only the position: the argument may be a password.
        errorStream << "argument too long - argument " << result.argument << " is over " << MAX_ARGUMENT_BYTES
                    << " bytes" << endl;
        return 1;
    // START ends here. -1 lies apart from the exit codes 0 and 1, so the caller can tell "go on"
    // from "exit".
    default:
        if (result.passwordOnCommandLine)
            logStream << "WARNING: the password was given on the command line, where other programs can read it; "
                         "\"-\" with a hand-over on standard input passes it unseen"
                      << endl;
        return -1;
    }
}
