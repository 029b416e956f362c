#pragma once
// A slow, obviously correct matcher for the bracket-free part of the pattern
// language, to check the automaton against: it follows the grammar literally
// and collects every position where each piece of the pattern can end.
#include <string>

// Answers 1 for a match, 0 for none, -1 when the pattern holds a bracket
// expression or does not parse.
int referenceMatch(const std::string& pattern, const std::string& text);
