#pragma once
// The meter's segments: three pixels each, lit from the bottom in
// proportion to the level; any level above 0 lights at least one and no
// level lights more than there are.
unsigned int meterSegments(int height);
unsigned int meterLitSegments(unsigned int percent, unsigned int segments);
