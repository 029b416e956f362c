/*
 * Builds the window title from the name, a bitness text chosen at compile time and the version.
 */
#include "app/start/program_title.h"

const char* bitnessText()
{
#if defined(_WIN64) || defined(__x86_64__)
    return " (64bit)";
#else
    return "";
#endif
}

string programTitle()
{
    string title("Zorvel");
    title += bitnessText();
    title += " v3.41";
    return title;
}
