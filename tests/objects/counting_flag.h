#pragma once
// A flag for the flag slots' maker (setFlagMaker) that counts the flags
// alive, so that a test sees who lets go of them and that a holder's count
// keeps them.
#include "foundation/color.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/slots/flag_slots.h"
#include "kwt/model/flag.h"
#include "tests/objects/test_type.h"

class CountingFlag : public IFlag {
public:
    CountingFlag(char l, const string& n, int b) : letter(l), name(n), band(b) { ++alive; }
    ~CountingFlag() override { --alive; }
    int paint(IDC*, const Point&) override { return 0; }
    string getName() override { return name; }
    Color getColor() override { return Color(); }
    char getLetter() override { return letter; }
    string getText() override { return name; }
    int getValue() override { return band; }

    static IFlag* make(char letter, const string& name, const Color&, int band)
    {
        return new CountingFlag(letter, name, band);
    }
    // Installs make, answering the maker it replaces. The row categories'
    // flags are made once for the process by the maker installed at their
    // first use: they are made now if they were not, so that a test counts
    // from after them.
    static FlagMaker install()
    {
        const FlagMaker previous = setFlagMaker(make);
        const Descriptor d("{type:'enable'}");
        Slot* category = makeCategorySlot(d.root(), SCategory::ENABLE);
        bool enabled = true; // the value at the unplaced slot's offset 0
        vector<IFlag*> flags;
        category->addFlags(flags, &enabled);
        delete category;
        return previous;
    }
    static inline int alive = 0;

private:
    char letter;
    string name;
    int band;
};
