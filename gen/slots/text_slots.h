#pragma once
// Value slots of one text: the free text ("string") and the object comment.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SString : public ATextSlot {
public:
    SString();
    ~SString() override;
    void setup(const JSNode* node);
    SString& id(nv::string_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return cols; }
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

    const char* def; // owned
    uint32_t min;
    uint32_t max;
    uint8_t cols;
    bool defuser;
    bool strict;
    bool fullcategory;
    bool iplist;
};

// The comment: a text on the standard description field, tag 4 (the
// type's alias unless it names another slot). No view or column of its own.
class SComment : public Slot {
public:
    SComment();
    void realize(SlotMaster* master) override;
    member getMbr() override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    string toString(void* record) override;
};

Slot* makeStringSlot(const JSNode* node);
Slot* makeCommentSlot(const JSNode* node);
