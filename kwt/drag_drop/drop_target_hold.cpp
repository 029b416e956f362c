#include "kwt/drag_drop/drop_target_hold.h"

#include "foundation/base.h"
#include "foundation/stream.h"
#include "foundation/vector.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drop_target.h"

namespace {

struct Kept {
    Reference<IBase> window;
    Reference<IPasteHooks> hooks;
};

unsigned int holds = 0;
// Made by the first kept window, freed by the last release: nothing is
// left for the program's exit to destroy.
vector<Kept>* kept = nullptr;

} // namespace

void holdDropTargets() { ++holds; }

void releaseDropTargets()
{
    if (holds == 0 || --holds > 0)
        return;
    vector<Kept>* list = kept;
    kept = nullptr;
    if (!list)
        return;
    for (uint32_t i = 0; i < list->size(); ++i) {
        Kept& k = (*list)[i];
        // A window destroyed while held has no native window any more.
        if (nativeWindowOf(k.window.get()) && !registerDropTarget(k.window.get(), k.hooks.get()))
            logStream << "held drop target not registered" << endl;
    }
    delete list;
}

bool dropTargetsHeld() { return holds > 0; }

bool keepDropTarget(IBase* window, IPasteHooks* hooks)
{
    if (!kept)
        kept = new vector<Kept>();
    for (uint32_t i = 0; i < kept->size(); ++i)
        if ((*kept)[i].window.get() == window)
            return false;
    kept->add(Kept{Reference<IBase>(window), Reference<IPasteHooks>(hooks)});
    return true;
}

void forgetDropTarget(IBase* window)
{
    if (!kept)
        return;
    for (uint32_t i = 0; i < kept->size(); ++i)
        if ((*kept)[i].window.get() == window) {
            kept->erase(kept->begin() + i);
            return;
        }
}
