#pragma once
#include <stdint.h>

// A path is an array of handler ids ended by PATH_END.
const uint32_t PATH_END = 0xFFFFFFFF;

// Answers the path with id appended. The answer lives in one static buffer of
// 8 ids that the next call overwrites: copy it or use it at once, on one
// thread. At most 6 ids of path are read, so an unterminated input still gives
// a terminated answer.
uint32_t* appendPath(const uint32_t* path, uint32_t id);
