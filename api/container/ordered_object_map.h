#pragma once
// An object map that also keeps the device's order: a circular chain through
// a sentinel, each object's successor read from and sent as STD_NEXTID, and
// moves with CMD_MOVEOBJ.
#include "api/container/object_map.h"

// One object's place in the chain; hangs on the object's chain link word.
struct ChainLink {
    IObject* previous; // not counted
    IObject* next;     // not counted
    uint32_t position; // 0-based, 0xFFFFFFFF when not computed
};

class OrderedObjectMap : public ObjectMap {
public:
    OrderedObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, bool move, uint32_t writeMask);
    ~OrderedObjectMap() override;

    bool supportsMove() override { return policies[CommandPolicies::MOVE].supported; }
    bool canMove() override { return policies[CommandPolicies::MOVE].allowed; }
    bool isOrdered() override { return true; }
    IObject* createObject(const nv::message& msg, uint32_t id) override;
    void moveObject(IObject* object, uint32_t nextId, EventListener* result) override;
    void insertObject(uint32_t id, IObject* object) override;
    void eraseObject(IObject* object) override;
    bool placeBefore(IObject* object, uint32_t nextId) override;
    bool placeAfter(IObject* object, uint32_t previousId) override;
    void packObject(nv::message& msg, IObject* object) override;
    bool applyObject(const nv::message& msg, bool quiet) override;

    // Ids in the device's order.
    void collectOrder(vector<uint32_t>& ids);
    void collectDisplayIds(vector<uint32_t>& ids) override { collectOrder(ids); }
    uint32_t lastDisplayId() override;
    // The id after the object's in the chain, 0xFFFFFFFF after the last.
    uint32_t nextIdOf(IObject* object);
    uint32_t nextIndex(IObject* object) override { return object ? nextIdOf(object) : NONE; }
    // The object's place in the chain, renumbering first when not known.
    uint32_t positionOf(IObject* object) override;

    void onMoveReply(IObject* object, uint32_t nextId, EventListener* result, const nv::message& reply);

protected:
    void forgetAll() override;
    void firstIds(uint32_t k, vector<uint32_t>& ids) override;

private:
    static ChainLink* linkOf(IObject* object);
    void linkBefore(IObject* object, IObject* target);
    void unlink(IObject* object);
    void invalidateFrom(IObject* object);
    void renumber();

    Reference<PlaceholderObject> sentinel;
};

OrderedObjectMap* createOrderedObjectMap(ObjectCreator creator, const uint32_t* path, bool addRemove, bool move,
                                         uint32_t writeMask);
OrderedObjectMap* createOrderedObjectMap(IObjectFactory* factory, const uint32_t* path, bool addRemove, bool move,
                                         uint32_t writeMask);
