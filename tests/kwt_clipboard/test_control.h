#pragma once
// A small in-place control of the tests' own, served from this process's
// class table for as long as a TestControlClass lives. It uses its site as a
// control does and records what it got.
#include <windows.h>
#include <ole2.h>

#include <string>

extern GUID const CLSID_TestControl;

struct TestControlRecord {
    // How the next control behaves.
    DWORD miscStatus = 0;
    bool hasOleObject = true;
    bool hasInPlaceObject = true;
    bool windowFails = false;
    // What the last one saw.
    bool siteBeforeVerb = false;
    LONG verb = 0;
    HWND verbParent = nullptr;
    bool verbSiteIsClientSite = false;
    bool inPlaceSite = false;
    HRESULT canActivate = E_FAIL;
    HWND siteWindow = nullptr;
    bool gotFrame = false;
    bool documentNull = false;
    bool rectsEmpty = false;
    bool frameInfoZero = false;
    HRESULT statusResult = E_FAIL;
    HRESULT saveObject = S_OK;
    HRESULT scroll = S_OK;
    HRESULT getBorder = S_OK;
    HWND window = nullptr;
    int alive = 0;
};

extern TestControlRecord controlRecord;

class TestControlClass {
public:
    TestControlClass();
    ~TestControlClass();
    bool registered() const { return cookie != 0; }

private:
    DWORD cookie;
};
