#pragma once
// The IUnknown part shared by the toolkit's COM objects: one count per
// object, destruction at zero, and the interface answers of queryInterface.
#include <windows.h>
#include <unknwn.h>

// E_POINTER for a null out; the object itself (with AddRef) for IID_IUnknown
// and its own interface id; null and E_NOINTERFACE for anything else.
HRESULT queryInterface(GUID const& asked, void** out, GUID const& own, IUnknown* self);

// An in-process server or handler of the class; null when none is available.
IUnknown* createCOMObject(GUID clsid, GUID iid);

// Implements the counting of IUnknown for one COM interface. Objects start
// with one reference, which their creator owns.
template <class Interface> class ComObject : public Interface {
public:
    explicit ComObject(GUID const& ownInterface) : own(ownInterface), count(1) {}
    virtual ~ComObject() {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** out) override
    {
        return queryInterface(asked, out, own, this);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --count;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    GUID own;
    ULONG count;
};
