#pragma once
// Timer handles are unsigned numbers given out by whoever runs the timers
// (the toolkit, the routing host, a test's fake). NO_TIMER is never given
// out, so a holder of a handle can say that it holds none.
enum : unsigned int { NO_TIMER = 0xFFFFFFFFu };
