#pragma once
// The newer host interface as plug-ins see it: every family.
#include "plugins/host/host_entry.h"
#include "plugins/host/host_messages.h"
#include "plugins/host/host_object_map.h"
#include "plugins/host/host_objects.h"
#include "plugins/host/host_slots.h"
#include "plugins/host/host_tools.h"
#include "plugins/host/host_types.h"
#include "plugins/host/host_windows.h"
