#pragma once
#include "kwt/gdi/icon.h"

// A cursor: an icon whose 16-pixel slot holds the HCURSOR.
class ICursor : public IIcon {
public:
    // A shared cursor (a system one) belongs to the system and is never
    // destroyed.
    ICursor(HCURSOR handle, bool shared) : IIcon(handle, 0, 0, 0), shared(shared) {}
    ~ICursor() override;

protected:
    void destroyHandle(HICON handle) override;

private:
    bool shared;
};

ICursor* loadCursor(HINSTANCE__* instance, int id);
// A system cursor (IDC_ARROW and the like).
ICursor* loadCursor(const char* name);
