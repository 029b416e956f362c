#pragma once
// The setup kind: a device wizard over one form record, sent page by page
// by its setup manager and shown in the setup window.
#include "api/container/setup_manager.h"
#include "gen/type/ctype.h"

struct JSNode;

class CSetup : public CType {
public:
    CSetup() {}
    // Code builder: the path of two or three ids.
    CSetup& path(uint32_t first, uint32_t second, uint32_t third = PATH_END);
    bool realize() override;
    void release() override;
    // Listed in a table window: an entry that opens the type's window.
    void attachToWindow(IWindow* window) override;
    IWindow* open(bool embedded) override { return createWindow(currentObject(), embedded); }
    IWindow* createWindow(IObject* object, bool embedded) override;
    IObject* currentObject() override { return manager ? manager->getObject() : nullptr; }
    ISetupManager* getManager() const { return manager.get(); }

private:
    Reference<ISetupManager> manager;
};

// The reader "setup" of createType: the common keys and the slot list.
CType* readSetupType(const JSNode* node);
// New types titled by the text.
CSetup& csetup(const char* title);
