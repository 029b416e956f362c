#pragma once
// One input for the convertor, filter and enumeration-node fuzz targets and
// for the test that checks the committed seeds' answers in every build. The
// first byte selects what is exercised, the rest is the text. Each run
// answers one line; a broken property answers a line starting "VIOLATION".
#include <stddef.h>
#include <stdint.h>

#include <string>

// validate, parse, format, and for a validated text: its canonical text
// validates again and formats the same after another parse.
std::string runConvertorInput(const uint8_t* data, size_t size);
// makePredicate with the selected factory and operator over the text, then
// the predicate on a few fixed records.
std::string runFilterInput(const uint8_t* data, size_t size);
// createEnum over the descriptor text, then its list and names.
std::string runEnumNodeInput(const uint8_t* data, size_t size);
