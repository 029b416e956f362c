#pragma once
// The alias kind ("alias"): a type that stands for a type of another
// service. Opening it runs a context-menu invocation of its own: the target
// type's object (with values carried over by "link" from the alias's own
// record) opens, or starts when it is an action, a query or a command.
#include "gen/type/ctype.h"

class SContextMenu;
struct JSNode;

class CAlias : public CType {
public:
    CAlias();
    ~CAlias() override;
    void read(const JSNode* node);
    // Code builder: the type titled `typeTitle` of the service named
    // `serviceName` in the group (null: none).
    CAlias& target(const char* group, const char* serviceName, const char* typeTitle);
    bool realize() override;
    void release() override;
    // Opens (or starts) the target; the window, if any, opens through the
    // window manager, so the answer is null.
    IWindow* open(bool embedded) override;
    SContextMenu* getAliasSlot() const { return aliasSlot; }

private:
    SContextMenu* aliasSlot; // owned
};

CType* readAliasType(const JSNode* node);
CAlias& calias(const char* title);
