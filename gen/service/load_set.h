#pragma once
// The objects one descriptor load makes for its services are one object set
// (foundation/object_set.h): the set is open while a service node is made
// into its service, types and slots, and closed in between, so that what
// the loader makes around the nodes is not the load's. The clear of those
// services (clearServices) ends the set once every service is released.
//
// The set is ended by its drop: what its owners did not delete goes unread
// (a type leaves the slots that hold nothing but the set's, Slot::
// goesWithItsSet), and only what was kept for a holder outside (a packer a
// filter took, a shared packer a holder still counts) lives on, of no set.
// The blocks that stay for those are counted.
#include <stddef.h>

// Opens the load's set for the making of one service node, and closes it
// again at its end. Opens nothing while another set is open.
class LoadSetScope {
public:
    LoadSetScope();
    ~LoadSetScope();

private:
    LoadSetScope(const LoadSetScope&);
    LoadSetScope& operator=(const LoadSetScope&);
    bool opened;
};

// Ends the last load's set, if one was opened since the last end: answers
// the blocks that stay for its kept objects (0 when nothing was opened).
size_t endLoadSet();
// What the last end answered, and the ends so far.
size_t blocksOutlivingLastLoad();
size_t loadSetsEnded();
// Objects of the load's set not yet ended: made and not deleted.
size_t loadSetObjects();
// Texts of the load's set not yet ended: cut and not released.
size_t loadSetTexts();
// Whether an object (where it starts: dynamic_cast<void*> of any of its
// interfaces) is one of the load's set not yet ended.
bool ofLoadSet(const void* object);
