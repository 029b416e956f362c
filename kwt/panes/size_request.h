#pragma once
// The size protocol of panes and widgets: computeSize(0, 0) asks for the
// minimum, (-1, -1) for the preferred and (16384, 16384) for the maximum size;
// 1 to 16383 is space on offer.
enum { SIZE_NO_LIMIT = 16384 };

inline bool inRange(int request) { return request > 0 && request < SIZE_NO_LIMIT; }
inline int atLeastZero(int v) { return v < 0 ? 0 : v; }
inline int largerOf(int a, int b) { return a < b ? b : a; }
inline int smallerOf(int a, int b) { return a < b ? a : b; }
