#pragma once
// Field packers that hold nothing but their member, ids and a factor are
// shared by every holder that asks for the same ones: slots make their
// packers over a member at offset 0 and the type's packer places each one
// (gen/slots/value_binding.h), so a descriptor set's thousands of number,
// text and bool slots ask for a few hundred distinct packers. Such a packer
// changes nothing of its own after it is made and every holder counts its
// reference, so one object serves them all; it leaves the lookup when its
// last holder releases it.
//
// While an object set is open (foundation/object_set.h) the packers made
// are the set's and serve only it; its drop empties their rows. The set
// holds one count on each for all its holders (IField::countedByItsSet),
// given up at its end: one a holder outside still counts is kept then, and
// lives on with that holder.
//
// Invariants: a shape names every value the packer was made from (kind,
// member offset and type, ids, factor); a packer is found only while it
// lives and only for its own shape; packers are made and released on one
// thread (the one that builds and drops descriptor objects).
#include <stdint.h>

#include "api/packer/ifield.h"
#include "foundation/member.h"

struct FieldShape {
    enum Kind : uint32_t { NUMBER, BIG_NUMBER, STRING, BOOL };
    uint32_t kind;
    uint32_t offset;
    uint32_t id;
    uint32_t extra; // a number's factor; 0 for the other kinds
    const member_type* type;
};

// The live packer made for the shape, or null.
IField* findSharedField(const FieldShape& shape);
// Whether the packer is the one the last lookup found, or the last made,
// for the open set: then it is held by its set (countedByItsSet), which the
// caller learns without reading the packer. False tells nothing.
bool heldBySetOfLastLookup(const IField* field);
// Files a packer just made for the shape; it may take the place of another
// shape's packer, which then lives on unshared.
void keepSharedField(const FieldShape& shape, IField* field);
// Takes the packer out of the lookup if it is the one filed for the shape.
void forgetSharedField(const FieldShape& shape, const IField* field);
// Packers that can be found (none once every holder released them).
uint32_t sharedFieldsDistinct();
// Takes the open set's count on a packer just made for it; held stays true
// until the set ends.
void holdForOpenSet(IField* field, bool& held);

// A packer class F that leaves the lookup when it goes.
template <class F> class SharedField final : public F {
public:
    template <class... A>
    SharedField(const FieldShape& shape, const A&... args) : F(args...), shape(shape), heldBySet(false)
    {
    }
    ~SharedField() override { forgetSharedField(shape, this); }
    bool countedByItsSet() const override { return heldBySet; }

    FieldShape shape;
    bool heldBySet;
};

// The live packer of the shape, else a new F made from the arguments.
template <class F, class... A> IField* sharedField(const FieldShape& shape, const A&... args)
{
    if (IField* kept = findSharedField(shape))
        return kept;
    SharedField<F>* made = new SharedField<F>(shape, args...);
    keepSharedField(shape, made);
    if (ObjectSet::isOpen())
        holdForOpenSet(made, made->heldBySet);
    return made;
}
