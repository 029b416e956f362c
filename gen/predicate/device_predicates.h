#pragma once
// Predicates over the facts of the connected device (device_facts.h). They
// ignore the value they are given, so types, services and slot-less
// condition terms test them with null.
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/predicate.h"
#include "foundation/regex.h"
#include "foundation/string.h"

enum DeviceFactKind { FACT_ADDON, FACT_ARCH, FACT_DAUGHTER };

// "addon", "arch", "daughterboard": one text against one fact.
class FactTextPredicate : public Predicate, public BlockObject {
public:
    // The text is copied as a shared text (foundation/shared_text.h): with
    // the predicate's set while one is open.
    FactTextPredicate(DeviceFactKind kind, const char* text);
    ~FactTextPredicate() override;
    bool test(const void*) override;
    // Its text is a shared text, of its set when made in one.
    bool holdsOnlySetObjects() const override { return true; }

private:
    DeviceFactKind kind;
    const char* text; // shared text
};

// "board": the board name against a regular expression when one is asked
// for and compiles; otherwise the family, or else the board name, equals
// the text.
class BoardPredicate : public Predicate, public BlockObject {
public:
    // The text is copied as FactTextPredicate's is.
    BoardPredicate(const char* text, bool useExpression);
    ~BoardPredicate() override;
    bool test(const void*) override;
    // Its text is a shared text; an expression is the program's
    // (gen/predicate/compiled_expressions.h), never the predicate's.
    bool holdsOnlySetObjects() const override { return true; }

private:
    // An expression is found at the first test: a set reads hundreds of
    // board predicates, most never tested while it lives.
    void compileOnce();
    const char* text;        // shared text
    const Regex* expression; // the program's; null in the plain mode, until found, or without room
    bool uncompiled;         // "re" asked for and not found yet
    bool matched;            // the text is an expression that compiles
};

// "syscap": capability bit n of the feature words; a bit beyond the stored
// words is not set.
class CapabilityPredicate : public Predicate, public BlockObject {
public:
    explicit CapabilityPredicate(uint64_t bit) : bit(bit) {}
    bool test(const void*) override;
    bool holdsOnlySetObjects() const override { return true; }

private:
    uint64_t bit;
};

// "snapform": bit (n mod 32) of the quick-setup capabilities.
class SnapformPredicate : public Predicate, public BlockObject {
public:
    explicit SnapformPredicate(uint64_t bit) : bit(static_cast<uint32_t>(bit & 31)) {}
    bool test(const void*) override;
    bool holdsOnlySetObjects() const override { return true; }

private:
    uint32_t bit;
};

// "haspwd": the logged-in user has a password.
class HasPasswordPredicate : public Predicate, public BlockObject {
public:
    bool test(const void*) override;
    bool holdsOnlySetObjects() const override { return true; }
};

// "zorvel": this client; always true.
class ClientPredicate : public Predicate, public BlockObject {
public:
    bool test(const void*) override { return true; }
    bool holdsOnlySetObjects() const override { return true; }
};
