#pragma once
// One device object mirrored in the client. The toolkit never looks inside
// one: its address is the base of the object's record, which column data and
// filter predicates read through their members. The object layer defines it.
class IObject;
