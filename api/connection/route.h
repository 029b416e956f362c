#pragma once
// Routes are u32 arrays of handler ids read from the front.
#include <stdint.h>

#include "foundation/message.h"

// The u32 array key of a field number.
inline uint32_t routeKey(uint32_t field) { return field | nv::FIELD_U32_ARRAY; }

// Puts id in front of the route (created when absent).
void pushRoute(nv::message& msg, uint32_t field, uint32_t id);
// Puts count ids in front of the route, keeping their order.
void pushRoute(nv::message& msg, uint32_t field, const uint32_t* ids, uint32_t count);
// Removes up to n ids from the front.
void popRoute(nv::message& msg, uint32_t field, uint32_t n);
