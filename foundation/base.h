#pragma once
// Counted objects, counted references and the process's fatal stops.
#include <stddef.h>
#include <stdint.h>

#include "foundation/platform.h"

// Keeps a rarely taken path out of the inlined fast path around it.
#if defined(__GNUC__)
#define ZV_NOINLINE __attribute__((noinline))
#else
#define ZV_NOINLINE
#endif

// Its virtual operations stay inline so that code built with run-time type
// information (tests) can derive from it.
// Every interface derives virtually from IBase, so an object carries exactly
// one count however many interfaces it implements. A new object has count 0:
// the first holder takes the first reference.
class IBase {
public:
    IBase() : referenceCount(0) {}
    virtual ~IBase() {}
    // Answers the interface for the type id, or null; the ids belong to the
    // interfaces that define them.
    virtual void* cast(unsigned int) { return nullptr; }

    void addRef() { ++referenceCount; }
    void release()
    {
        if (--referenceCount <= 0)
            delete this;
    }
    int getReferenceCount() const { return referenceCount; }

private:
    IBase(const IBase&) = delete;
    IBase& operator=(const IBase&) = delete;

    int referenceCount;
};

// Holds one counted reference while it holds a non-null pointer.
template <class T> class Reference {
public:
    Reference() : object(nullptr) {}
    Reference(T* p) : object(p) { retain(p); }
    Reference(const Reference& other) : object(other.object) { retain(object); }
    Reference(Reference&& other) : object(other.object) { other.object = nullptr; }
    template <class U> Reference(const Reference<U>& other) : object(other.get()) { retain(object); }
    ~Reference() { drop(object); }

    // The new object gains its reference before the old one loses its own, so
    // assigning the object already held never destroys it.
    Reference& operator=(T* p)
    {
        retain(p);
        T* old = object;
        object = p;
        drop(old);
        return *this;
    }
    Reference& operator=(const Reference& other) { return *this = other.object; }
    Reference& operator=(Reference&& other)
    {
        if (this != &other) {
            T* old = object;
            object = other.object;
            other.object = nullptr;
            drop(old);
        }
        return *this;
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    operator T*() const { return object; }

    // Gives up the held pointer without releasing it.
    T* detach()
    {
        T* p = object;
        object = nullptr;
        return p;
    }

private:
    static void retain(T* p)
    {
        if (p)
            static_cast<IBase*>(p)->addRef();
    }
    static void drop(T* p)
    {
        if (p)
            static_cast<IBase*>(p)->release();
    }

    T* object;
};

// The text of the last fatal stop, for a debugger or a crash dump to find.
extern const char* volatile fatalMessage;

// Ends the process at once with the text recorded (and written to standard
// error). The containers and the pure-virtual handler stop this way.
[[noreturn]] void fatalStop(const char* message);

// Ends the process through the installed crash handler so that a crash report
// carrying the text is made; used for out-of-memory in strings.
[[noreturn]] void fatalStopReport(const char* message);

// The application installs its crash reporter here. The handler must not
// return; if it does, the process aborts. Null restores the default, which
// writes the text to standard error and aborts.
typedef void (*FatalStopHandler)(const char* message);
FatalStopHandler setFatalStopHandler(FatalStopHandler handler);

// The size of a heap block as the heap reports it (0 for null), and its end.
// Inline: a vector asks it on every add, so the query is the heap's own call
// and nothing more.
inline size_t heapBlockSize(const void* block) { return platformBlockSize(block); }
void* heapBlockEnd(const void* block);
