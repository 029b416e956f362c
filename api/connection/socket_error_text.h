#pragma once
// The reason shown to the user for a Winsock error code.
const char* socketErrorText(int code);
