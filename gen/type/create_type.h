#pragma once
// The type reader of descriptor nodes: the node's "type" text picks the kind
// whose reader builds it. Kinds are rows of one table; a kind whose reader
// is not built yet is known, and its nodes are skipped with one line per
// kind per run.
#include <stdint.h>

class CType;
struct JSNode;

typedef CType* (*TypeReader)(const JSNode* node);

struct TypeKind {
    const char* keyword;
    TypeReader read; // null while the kind is not built
};

// The type of a node (owned by the caller, not yet realized), or null:
// - no text "type": null, nothing logged;
// - a kind not built yet: null, one line per kind per run;
// - any other text: refused with "unkown container type <text>" and the
//   assertion line.
CType* createType(const JSNode* node);

// Begins a run (a load of the descriptors): skipped kinds are reported
// again, and so are skipped slot keywords.
void startTypeRun();

const TypeKind* typeKinds(uint32_t* count);
