#pragma once
// The object every descriptor type makes: one block of the type's record
// size holding the object's header, its type, then the slot values at their
// offsets. Every object operation is answered by the type.
#include <stddef.h>

#include "api/object/object.h"

class GenericObject : public IObject {
public:
    explicit GenericObject(CType* type) : ctype(type) {}
    // Runs the type's destroy list over the record.
    ~GenericObject() override;
    // Records are made by CType::newRecord as one block of its size.
    static void operator delete(void* block);

    IBase* createWindow() override;
    IBase* createWindow(void*) override { return nullptr; }
    string getSubtype() override;
    bool canClone() override;
    bool canRemove() override;
    IPacker* getPacker() override;
    void setToDefaults() override;
    string toString() override;
    string getName() override;
    string getAlias() override;
    uint32_t getFlags(vector<IFlag*>& flags) override;
    IIcon* getIcon() override;
    Color getColor() override;
    uint32_t getAttrs() override;
    uint32_t getParentID() override;
    CType* getCType() override { return ctype; }

    // The record's first byte, to which slot offsets count.
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this); }

private:
    CType* ctype;
};
