#pragma once
// The objects one descriptor set makes (foundation/block_object.h), cut by a
// cutter of the set's own (foundation/counted_blocks.h), so that the set's
// end drops them whole: no object of it is read and none has its destructor
// run. An object handed out to a holder outside the set (a filter keeping a
// field packer, a table column or a view its convertor, a trace) is kept
// when it is handed out: it then stays, with its block, until it is deleted
// as any object is. So an object left to be dropped must need no destructor
// (no heap memory, no shared text, no count on anything outside the set)
// and nothing outside may hold it; whoever hands it out keeps it.
//
// Objects are made, kept and dropped on one thread. One set is open at a
// time, and while it is, every BlockObject made is the set's. Under the
// address sanitizer the set's objects still come from its blocks (not the
// heap), and a deleted or dropped object's bytes are poisoned by hand, so a
// use after either is caught.
#include <stddef.h>

#include "foundation/counted_blocks.h"

class BlockObject;

class ObjectSet : private BlockCutter {
public:
    ObjectSet();
    // Drops what was not dropped.
    ~ObjectSet();

    // Objects made from now on until close() are the set's. False, and
    // nothing changed, while a set is open.
    bool open();
    void close();
    // Closes the set and drops every object of it that was neither kept nor
    // deleted. The set may be opened again for new objects. Answers how
    // many of its blocks stay for the kept objects.
    size_t drop();
    // Closes the set and ends it without dropping anything: every object of
    // it not deleted lives on as an object of no set. Answers how many of
    // its blocks stay for such objects (none when its owners deleted all).
    // The step before drop: a set whose owners still delete every object
    // shows what outlives it.
    size_t release();
    // Marks an object of a set not yet dropped as handed out: the drop
    // leaves it, and it is deleted as any object. object is where it starts
    // (dynamic_cast<void*> of any of its interfaces). False for an object of
    // no such set (it lives on its own count already) or one kept already.
    static bool keep(const void* object);
    // keep for an object that may be of no set, or not even a block object
    // (on the stack, inside another): marks it only when it lies in a block
    // of a set not yet ended, reading no other memory. It walks the sets'
    // blocks: for the seldom hand-outs, not for every object.
    static bool keepIfOfLiveSet(const void* object);
    // The set not yet ended whose blocks hold the object, found as
    // keepIfOfLiveSet finds it (no read of the object or of a header it may
    // not have); null for none.
    static const ObjectSet* liveSetHolding(const void* object);
    static bool isKept(const void* object);
    // Whether any set not yet ended holds a kept object: without one, no
    // object is kept and no block need be read to tell.
    static bool anyKept() { return keptInLiveSets != 0; }
    // Made and neither deleted nor dropped, the kept ones included.
    size_t objects() const { return live; }
    // Kept and not yet deleted.
    size_t keptObjects() const { return keptLive; }
    // Blocks holding objects of the set (BlockCutter::keptBlocks counts
    // those that stay after drops).
    using BlockCutter::blocks;

    // BlockObject's side: whether a set is open; whether any set is opened
    // and not dropped (without one, a release counts nothing); a cut of the
    // open set's; the release of an object made by any set's cutter (false,
    // nothing done, for one that is not: a heap block under the address
    // sanitizer).
    static bool isOpen() { return openSet != nullptr; }
    static bool anyLive() { return liveSets != 0; }
    static void* cutObject(size_t size, size_t alignment);
    // cutObject's short path, inline in BlockObject's operator new: a cut
    // of the open set's block being cut from. Null, nothing done, when no set
    // is open, when the cut is not short or does not fit, and always under
    // the address sanitizer (there each object carries its size before it,
    // for the poisoning): cutObject's then.
    static void* cutObjectShort(size_t size, size_t alignment)
    {
#if defined(ZV_POISON_BLOCKS)
        (void)size;
        (void)alignment;
        return nullptr;
#else
        ObjectSet* set = openSet;
        if (!set)
            return nullptr;
        void* object = set->cutShort(size, objectAlignment(alignment));
        if (object)
            ++set->live;
        return object;
#endif
    }
    // The open set's cutter, for what its objects own besides themselves (a
    // list cut to its size, foundation/sized_block.h): such cuts count no
    // object, go with their release or the set's drop, and may be neither
    // kept nor owned by an object that may be kept. Null while none is open.
    static BlockCutter* openCutter() { return openSet; }
    static bool releaseObject(void* object);
    // The shared texts' side (foundation/shared_text.h): a copy of the
    // first length bytes of text, zero-terminated, cut by the open set (no
    // alignment), and the release of a text cut by any set, live or ended
    // (false, nothing done, for a text of no set). Inline: every text of a
    // load passes here.
    static const char* copyText(const char* text, size_t length)
    {
        const char* copy = openSet->cutCopy(text, length);
        if (copy)
            ++openSet->liveTexts;
        return copy;
    }
    static bool releaseText(const char* text)
    {
        BlockCutter* set;
        if (!releaseIfOfSet(const_cast<char*>(text), set))
            return false;
        if (set)
            --static_cast<ObjectSet*>(set)->liveTexts;
        return true;
    }
    // The set's texts cut and neither released nor dropped.
    size_t texts() const { return liveTexts; }
    // Whether a cut is one of this set's, not yet dropped.
    bool holds(const void* cut) const;
    // The same for an object, by its start (dynamic_cast<void*>): the set
    // not yet ended that made it (null for none; one read of its block's
    // header), and whether this set did.
    static const ObjectSet* setOf(const void* object) { return ofObject(object); }
    bool holdsObject(const void* object) const;
    // The open set; null for none.
    static const ObjectSet* opened() { return openSet; }
    // A lookup that finds objects of a set by something else than the set
    // (a cache of shared packers) is told of every drop before the set's
    // objects go, to forget them. Its objects may still be kept then: a
    // watcher may keep what a holder outside still counts. At most four
    // watchers; false when full.
    typedef void (*DropWatcher)(const ObjectSet& set);
    static bool watchDrops(DropWatcher watcher);

private:
    // Kept marks are per 4 bytes: a smaller alignment could not be kept.
    static constexpr size_t objectAlignment(size_t alignment) { return alignment < 4 ? 4 : alignment; }
    // What drop and release share before the blocks go: closed and told to
    // the watchers, then uncounted.
    void tellWatchers();
    void end();
    static ObjectSet* ofObject(const void* object);

    static inline ObjectSet* openSet = nullptr;
    static inline size_t liveSets = 0;
    static inline ObjectSet* firstLive = nullptr; // then nextLive
    static inline size_t keptInLiveSets = 0;
    static inline DropWatcher watchers[4] = {};

    size_t live;
    size_t keptLive;
    size_t liveTexts;
    bool counted; // opened and not dropped since
    ObjectSet* nextLive;
};
