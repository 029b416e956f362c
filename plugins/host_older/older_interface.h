#pragma once
// The host's interface object: name, type text and number, MTU, three flag
// bytes, enabled and comment, with the id, owner and count every object
// has. Plug-in interface classes derive from it and take its operations
// where they do not override them. The counting, id and owner members are
// inline: each plug-in carries them and wavor2 exports them by name
// (ZV_PLUGIN_EXPORTS_WAVOR2_INLINES); the rest is the host's.
//
// The generic interface fields that addInterfaceFields adds, in order:
// name (string 1), type number (u32 2, read-only), MTU (u32 3), the three
// flag bytes (u32 4, 5, 6), STD_DISABLED into `enabled` (role 1) and
// STD_DESCR into `comment` (role 4).
#include "plugins/host_older/older_maps.h"
#include "plugins/host_older/older_packer.h"

#if defined(ZV_PLUGIN_DLL) && !defined(ZV_QUENLIB_BUILD) && defined(ZV_PLUGIN_EXPORTS_WAVOR2_INLINES)
#define WAVOR2_INLINE __declspec(dllexport)
#else
#define WAVOR2_INLINE
#endif

WAVOR2_BEGIN

class Interface : public IObject {
public:
    QUENLIB_OLDER_API Interface();
    QUENLIB_OLDER_API ~Interface() override;

    WAVOR2_INLINE IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    WAVOR2_INLINE void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    WAVOR2_INLINE int getRefcnt() const override { return refcnt; }
    QUENLIB_OLDER_API void* cast(unsigned int id) override;
    QUENLIB_OLDER_API IBase* createWindow(IBase* parent) override;
    QUENLIB_OLDER_API IBase* secondWindow() override;
    QUENLIB_OLDER_API unsigned int getType() override;
    QUENLIB_OLDER_API unsigned int getSubtype() override;
    WAVOR2_INLINE unsigned int getID() override { return id; }
    WAVOR2_INLINE IObjectOwner* getOwner() override { return owner; }
    WAVOR2_INLINE void setOwner(IObjectOwner* newOwner) override { replaceRef(owner, newOwner); }
    WAVOR2_INLINE void setID(unsigned int newId) override { id = newId; }
    QUENLIB_OLDER_API bool canClone() override;
    QUENLIB_OLDER_API bool canRemove() override;
    QUENLIB_OLDER_API IPacker* getPacker() override;
    QUENLIB_OLDER_API string toString() override;
    QUENLIB_OLDER_API string getName() override;
    QUENLIB_OLDER_API void getFlags(vector<IFlag*>& flags) override;
    QUENLIB_OLDER_API IIcon* getIcon() override;
    QUENLIB_OLDER_API Color getColor() override;
    QUENLIB_OLDER_API unsigned int getParentId() override;

    int refcnt;
    unsigned int id;
    IObjectOwner* owner;
    string name;
    string typeText;
    unsigned int typeNumber;
    unsigned int mtu;
    unsigned char flagBytes[3];
    unsigned char enabled;
    string comment;
};

QUENLIB_OLDER_API void addInterfaceFields(IPacker* packer);

WAVOR2_END
