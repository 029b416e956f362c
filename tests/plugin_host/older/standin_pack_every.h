#pragma once
// The stand-in's own view of a packer it made: every field packed, the
// read-only ones too, so that tests can see a record the device only
// reports go back into device form.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

void packEveryField(IPacker* packer, const void* object, nv::message& record);

WAVOR2_END
