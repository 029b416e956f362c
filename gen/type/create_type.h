#pragma once
// The type reader of descriptor nodes: the node's "type" text picks the kind
// whose reader builds it. Kinds are rows of one table.
#include <stdint.h>

class CType;
struct JSNode;

typedef CType* (*TypeReader)(const JSNode* node);

struct TypeKind {
    const char* keyword;
    TypeReader read;
};

// The type of a node (owned by the caller, not yet realized), or null:
// - no text "type": null, nothing logged;
// - any other text: refused with "unkown container type <text>" and the
//   assertion line.
CType* createType(const JSNode* node);

// Begins a run (a load of the descriptors): skipped slot keywords are
// reported again.
void startTypeRun();

const TypeKind* typeKinds(uint32_t* count);
