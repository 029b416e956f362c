#pragma once
// The small window in which the user reads and changes one object's comment
// (the packer's tag-4 text), at most one per object. The window manager
// reopens comment windows after a restart through the provider "cmnt",
// which finds the object again by its owner's provider name and id.
class IObject;

// Registers the comment windows' provider once; later calls do nothing.
void initCommentManager();
// Opens the object's comment window, or brings the open one to the front.
void openCommentFor(IObject* object);
// The object's open comment window (its frame), or null.
class IWindow;
IWindow* openCommentWindow(IObject* object);
