/*
 * Passes the process start to runProgram and returns its result as the exit code.
 */
#include "app/start/program_start.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) { return runProgram(instance, commandLine); }
