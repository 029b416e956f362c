/*
 * Builds a setup type from a descriptor node or from code; realizing it makes one record and its
 * manager, which createWindow passes to the installed window maker.
 */
#include "gen/type/csetup.h"

#include "gen/type/generic_object.h"
#include "gen/type/run_kind_support.h"
#include "gen/type/run_window_maker.h"

bool CSetup::realize()
{
    defaultName(this);
    if (!CType::realize())
        return false;
    // newRecord allocates layout.size bytes, final only after the base has realized the slots.
    manager = createSetupManager(newRecord(), containerPath(this));
    return true;
}

void CSetup::release()
{
    CType::release();
    manager = nullptr;
}

IWindow* CSetup::createWindow(IObject*, bool)
{
    // The manager is null until realize succeeds and again after release.
    if (!manager || !runWindowMaker().setup)
        return nullptr;
    return runWindowMaker().setup(this, manager);
}

CSetup& CSetup::path(uint32_t first, uint32_t second, uint32_t third)
{
    setPath(first, second, third);
    return *this;
}

CSetup& csetup(const char* title)
{
    CSetup* type = new CSetup();
    type->setTitle(title);
    return *type;
}

CType* readSetupType(const JSNode* node)
{
    CSetup* type = new CSetup;
    type->read(node);
    return type;
}

void CSetup::attachToWindow(IWindow* window) { addOpenEntry(this, window); }
