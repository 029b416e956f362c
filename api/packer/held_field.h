#pragma once
// A packer held by a packer or slot of a load's object set: one that the set
// counts for all its holders until its end (IField::countedByItsSet, the
// shared packers of shared_field.h) is not counted again, since such a
// holder goes with that set, unread at its drop or deleted before its end;
// any other packer is counted as a Reference would count it. So a holder
// whose packers are all the set's own holds nothing its drop would lose.
// Only for holders that are never handed out past their set.
#include "api/packer/ifield.h"

class HeldField {
public:
    HeldField() : field(nullptr), counted(false) {}
    explicit HeldField(IField* held) : field(nullptr), counted(false) { hold(held); }
    ~HeldField() { letGo(); }
    HeldField(const HeldField&) = delete;
    HeldField& operator=(const HeldField&) = delete;

    // Holds the packer (null for none) in place of the one held.
    void hold(IField* held)
    {
        const bool count = held && !held->countedByItsSet();
        if (count)
            held->addRef();
        letGo();
        field = held;
        counted = count;
    }
    IField* get() const { return field; }
    IField* operator->() const { return field; }
    explicit operator bool() const { return field != nullptr; }
    // Whether it counts its packer: one of no set, or of none.
    bool counts() const { return counted; }
    // For a holder handed out past its set after all: the packer counted
    // and kept with it (IField::keepHandedOut).
    void keepHandedOut()
    {
        if (!field)
            return;
        if (!counted)
            field->addRef();
        counted = true;
        field->keepHandedOut();
    }

private:
    void letGo()
    {
        if (counted)
            field->release();
        field = nullptr;
        counted = false;
    }
    IField* field;
    bool counted;
};
