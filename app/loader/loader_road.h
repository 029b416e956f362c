#pragma once
// The loader's side of the login road: the status line, the form's states
// and, until the session window exists, a ready state that loads the
// descriptors and shows that the device is ready. useLoginRoad installs the
// system's routing host and makes the loader's Connect and Cancel take the
// road; the program calls it once at start, before the first handler.
void useLoginRoad();

class DescriptorList;
namespace nv {
class message;
}
// A child's start of a handed-over live session, without a loader: the
// login is restored, the descriptors loaded and the session window opened,
// as at the end of a login. False when the descriptors could not be loaded.
bool startHandedOverSession(const nv::message& params, DescriptorList* list);
