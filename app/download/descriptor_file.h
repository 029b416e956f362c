#pragma once
// Loading a descriptor file one outer element at a time: each object among
// the outer container's children goes to the service maker, and a fresh
// reader takes the next element, so memory holds one element's tree.
#include "foundation/jsnode.h"
#include "foundation/string.h"
#include "gen/service/service_maker.h"

// The size of the pieces the file is read in.
static const uint32_t DESCRIPTOR_PIECE = 2048;

// False, with "could not open <path>" or "parse error" on the error stream,
// when the file cannot be read or is not descriptor text.
bool loadDescriptorFile(const string& path, IServiceMaker* maker);
