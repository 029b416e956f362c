#pragma once
// Raw storage of one list element, aligned for any element type, made and
// destroyed through the list's accessor.
#include <stddef.h>

class IAccessor;

class ElementBuffer {
public:
    explicit ElementBuffer(IAccessor* accessor);
    // Destroys the element, then frees the storage.
    ~ElementBuffer();
    void* get() { return storage; }

private:
    ElementBuffer(const ElementBuffer&) = delete;
    ElementBuffer& operator=(const ElementBuffer&) = delete;

    IAccessor* accessor;
    max_align_t* storage;
};
