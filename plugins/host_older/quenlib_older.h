#pragma once
// The older host interface as wavor2 sees it.
#include "plugins/host_older/older_actions.h"
#include "plugins/host_older/older_entry.h"
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_launcher.h"
#include "plugins/host_older/older_maps.h"
#include "plugins/host_older/older_objects.h"
#include "plugins/host_older/older_packer.h"
#include "plugins/host_older/older_persistent.h"
#include "plugins/host_older/older_station_calls.h"
#include "plugins/host_older/older_interface.h"
#include "plugins/host_older/older_object_window.h"
#include "plugins/host_older/older_windows.h"
