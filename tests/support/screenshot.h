#pragma once
// Screenshots of Windows tests, kept as artifacts of the run for people to
// look at.
#include <string>

// The directory for this run's artifacts, as a Unix path.
std::string artifactsDirectory();
// A Unix path as a program under Wine opens it.
std::string windowsPath(std::string const& unixPath);
// The whole screen saved as <artifacts>/<name>; answers whether the file appeared.
bool takeScreenshot(std::string const& name);
