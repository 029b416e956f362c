/*
 * Creates bare notifications, a new object for every call.
 */
#include "kwt/model/empty_event.h"

EmptyEvent* createEmptyEvent() { return new EmptyEvent(); }
