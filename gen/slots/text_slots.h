#pragma once
// Value slots of one text: the free text ("string") and its kinds (secret,
// password, script, version, multi-line text, packet dump), and the object
// comment. Secrets and passwords are never shown in the clear: a secret
// goes through the secret convertor, which follows the hide-passwords
// switch, and a password has no column and no text of its own.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SString : public ATextSlot {
public:
    // Its default is a text of the set's too (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SString();
    ~SString() override;
    void setup(const JSNode* node);
    SString& id(nv::string_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    unsigned int fieldKind() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override { return cols; }
    int32_t getColumnAlignment() override { return -1; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    // Through the convertor: a secret's answers false while it is shown.
    bool appendText(void* record, string& to) override { return appendConverted(record, to); }
    // The stored text itself, except a secret's (its convertor gives none).
    bool heldText(void* record, textref& view) override { return heldConverted(record, view); }

    const char* def; // owned
    uint32_t min;
    uint32_t max;
    uint8_t cols;
    bool defuser;
    bool strict;
    bool fullcategory;
    bool iplist;
};

// A secret (a key, a shared text): shown through the secret convertor; a
// private one ("private" present, whatever its value) is only ever shown by
// the private secret view.
class SSecret : public SString {
public:
    SSecret() : privateSecret(false) {}
    void setup(const JSNode* node);
    IConvertor* createConvertor() override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    IColumnData* createColumn() override;

    bool privateSecret;
};

// A password: edited in a password entry only. It has no column, and its
// text (an object title that names it, a joined text) is always empty.
class SPassword : public SString {
public:
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    IColumnData* createColumn() override { return nullptr; }
    string toString(void*) override { return string(); }
    bool appendText(void*, string&) override { return true; }
    bool heldText(void*, textref& view) override
    {
        view = textref();
        return true;
    }
};

class SScript : public SString {
public:
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};

class SVersion : public SString {
public:
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 10; }
};

class SMultilineString : public SString {
public:
    SMultilineString() : lines(1), qr(false) {}
    void setup(const JSNode* node);
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;

    uint32_t lines;
    bool qr;
};

// A packet dump: read-only text in a wide fixed-width box.
class SPacket : public SString {
public:
    IConvertor* createConvertor() override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};

// The QR form of a text: every blank becomes two full blocks (U+2588) and
// then every '#' two blanks, so each module is two characters wide.
string qrDisplayText(const string& text);

// The comment: a text on the standard description field, tag 4 (the
// type's alias unless it names another slot). No view or column of its own.
class SComment : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    SComment();
    void realize(SlotMaster* master) override;
    member getMbr() override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    string toString(void* record) override;

protected:
    int32_t classTag() const override { return 4; }
};

Slot* makeStringSlot(const JSNode* node);
Slot* makeSecretSlot(const JSNode* node);
Slot* makePasswordSlot(const JSNode* node);
Slot* makeScriptSlot(const JSNode* node);
Slot* makeVersionSlot(const JSNode* node);
Slot* makeMultilineSlot(const JSNode* node);
Slot* makePacketSlot(const JSNode* node);
Slot* makeCommentSlot(const JSNode* node);
