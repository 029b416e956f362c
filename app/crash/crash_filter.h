#pragma once
// The process's last word: an unhandled exception writes the crash report to
// the log and, while a device link is up, to the device on channel 4; then
// the process ends. The link is the socket the connection last reported
// (api/connection/crash_report_socket.h), never one the filter finds itself.
#include <winsock2.h>
#include <windows.h>
#include <stdint.h>

// Installs crashFilter for unhandled exceptions and takes the connection's
// socket reports.
void installCrashFilter();

// The socket the next report goes to; NO_CRASH_SOCKET: the log only.
void setCrashReportSocket(uint64_t socket);
uint64_t crashReportSocket();

// The whole report may wait this long for a device that stopped reading;
// after that the rest goes to the log only and the process still ends.
enum : uint32_t { CRASH_SEND_LIMIT_MS = 3000 };

// Writes the report; gives EXCEPTION_EXECUTE_HANDLER so that the process ends.
LONG WINAPI crashFilter(EXCEPTION_POINTERS* info);
