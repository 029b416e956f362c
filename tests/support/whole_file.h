#pragma once
// Whole files for the Windows tests: read while others still hold them open
// (a child writing its log, a program being replaced), and written in one go.
#include <string>

// The file's bytes into `bytes`; false when it cannot be opened.
bool readWholeFile(const std::string& path, std::string& bytes);
// The file's bytes, or `missing` when it cannot be opened.
std::string wholeFile(const std::string& path, const char* missing = "");
// The bytes as the whole file; false unless every byte was written.
bool writeWholeFile(const std::string& path, const std::string& bytes);
