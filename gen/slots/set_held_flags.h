#pragma once
// The flags a slot of a load makes when a window first asks for a row's
// flags (gen/slots/flag_slots.h): heap objects of the window layer's maker,
// of no set. A slot of a live object set (foundation/object_set.h) holds
// its flags for that set: the set's end lets go of them, so that its drop
// may take the slot unread; a window that took a flag keeps it by its own
// count. A slot released before (its type visited) lets go of them itself,
// and so does a slot of no set.
class Slot;

// Lets go of every flag the slot holds and forgets them.
typedef void (*FlagsLetGo)(Slot* slot);

// Whether sets' ends are watched: a slot kind that makes flags may go with
// its set only then.
bool flagsHeldBySets();
// Told as the slot makes its first flag: when it lies in a live set, that
// set's end calls letGo for it.
void holdFlagsForSet(Slot* slot, FlagsLetGo letGo);
// Told as the slot lets go of its flags itself: its set's end no longer
// calls for it.
void forgetHeldFlags(const Slot* slot);
