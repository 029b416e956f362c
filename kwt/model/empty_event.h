#pragma once
// A bare notification without data.
#include "foundation/event.h"

class EmptyEvent : public IEvent {};

EmptyEvent* createEmptyEvent();
