#pragma once
// The program's instance handle, recorded by the entry point as its first
// step; every class and window is made with it.
#include <windows.h>

extern HINSTANCE programInstance;
