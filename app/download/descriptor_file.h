#pragma once
// Loading a descriptor file one outer element at a time: each object among
// the outer container's children goes to the service maker, and a fresh
// reader takes the next element, so memory holds one element's tree.
#include "foundation/jsnode.h"
#include "foundation/string.h"
#include "gen/service/service_maker.h"

// The size of the pieces the reader is fed.
static const uint32_t DESCRIPTOR_PIECE = 2048;
// The size of one read from the file (most descriptor files are one read).
static const uint32_t DESCRIPTOR_READ = 16 * DESCRIPTOR_PIECE;

// False, with "could not open <path>" or "parse error" on the error stream,
// when the file cannot be read or is not descriptor text.
bool loadDescriptorFile(const string& path, IServiceMaker* maker);
