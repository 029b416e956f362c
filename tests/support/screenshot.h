#pragma once
// Screenshots of Windows tests, kept as artifacts of the run for people to
// look at: each shows the windows under test alone, cropped to them.
#include <windows.h>

#include <initializer_list>
#include <string>

// The directory for this run's artifacts, as a Unix path.
std::string artifactsDirectory();
// A Unix path as a program under Wine opens it.
std::string windowsPath(const std::string& unixPath);
// The smallest screen rectangle holding every given window, after raising
// them in the order given (the last ends on top), saved as
// <artifacts>/<name>; answers whether the file appeared.
bool takeScreenshot(std::initializer_list<HWND> windows, const std::string& name);
inline bool takeScreenshot(HWND window, const std::string& name) { return takeScreenshot({window}, name); }
