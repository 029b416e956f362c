/*
 * Holds one list element that the accessor builds and later destroys, so the accessor must outlive
 * the buffer.
 */
#include "kwt/view/element_buffer.h"

#include "views/accessor.h"

#include <string.h>

ElementBuffer::ElementBuffer(IAccessor* accessor) : accessor(accessor)
{
    // Whole max_align_t units: aligned for any element the accessor keeps.
    size_t bytes = accessor->elementSize();
    // Rounds up: with 16-byte units, 20 bytes take 2.
    size_t units = (bytes + sizeof(max_align_t) - 1) / sizeof(max_align_t);
    storage = new max_align_t[units ? units : 1];
    memset(storage, 0, (units ? units : 1) * sizeof(max_align_t));
    accessor->initElement(storage);
}

ElementBuffer::~ElementBuffer()
{
    accessor->destroyElement(storage);
    delete[] storage;
}
