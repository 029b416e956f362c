#pragma once
// Ends a TCP socket whose data has all been handed to the system. Closing it
// at once would reset the link whenever anything is still unread on either
// side, and a reset makes the device's system throw away what it has not
// read yet: the socket sends its end instead and is closed once the device
// has closed its side, or after a bounded wait.
#include <winsock2.h>

void closeAfterPeer(SOCKET socket);
