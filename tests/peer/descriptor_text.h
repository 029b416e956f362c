#pragma once
// Descriptor text as a device serves it, made from a seed: each file is an
// array of service nodes; each service lists one to three types whose slots
// come from the whole slot vocabulary, with conditions, colours, icons by a
// slot's value, trees and predicates over the standing peer's device facts
// (arch "x86", a password set, capability bit 0, the add-on names of the
// set's own files), some true there and some false.
#include <stddef.h>
#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "tests/peer/table_spec.h"

namespace peer {

struct DescriptorCounts {
    size_t services = 0;
    size_t mapTypes = 0;
};

class DescriptorWriter {
public:
    // addons: the number of descriptor files beside the index ("d0" ...),
    // whose names the client takes as add-on names.
    DescriptorWriter(std::mt19937& rng, size_t addons) : rng(rng), addons(addons) {}

    // The "Interfaces" service: the list of the device's interfaces; then
    // the "Items" service over the table that `fill` makes rows for, the
    // "Files" service over the file store's table 72 and the "Resources"
    // item over the device's resources [24, 2]: polled values, a graph of
    // two curves, a status bar and the notices; the "Clock" item [24, 0]
    // and the "Identity" item [24, 1].
    std::string interfacesService();
    // The "Value kinds" service: a map [80,0] with one slot of every value
    // kind (addresses, choices, links, lookups, times, ranges, lists and
    // multi-value lists) and the "Value partners" map [80,1] that its link
    // and lookup read. Fixed text: it takes nothing from the random stream.
    std::string valueKindsService();
    // The "Form layouts" service: a map [81,0] whose form has a deck chosen
    // by its "Kind", a group with its own bool and optional children, a
    // "Rates" tab with a grid of two columns, a "Notes" tab, a comment and
    // a status section read per row from the holders at [81,2]; and two
    // items: "Layout Settings" at the holder [81,1] (get and set commands,
    // polled) and "Layout Reset" at [81,3], which only sets. Fixed text.
    std::string formLayoutsService();
    // The period the Resources item polls at (2000 ms unless a test wants
    // its ticks sooner).
    void setResourcesRefresh(uint32_t ms) { resourcesRefreshMs = ms; }
    // A file of service nodes: "[" services "]", at least bytes long (the
    // first service may be given, e.g. the Interfaces one; the last one, if
    // given, comes after the random services and does not count for bytes).
    std::string file(size_t bytes, const std::string& first = std::string(), const std::string& last = std::string());

    const DescriptorCounts& counts() const { return made; }
    // One entry per map type written, in writing order.
    const std::vector<TableSpec>& tables() const { return specs; }

private:
    std::string service();
    std::string type(bool first, uint32_t serviceSerial, uint32_t index);
    std::string slot(const std::string& keyword, const std::string& name, uint32_t& field);
    std::string predicate(bool holds);
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng() % n); }

    std::mt19937& rng;
    size_t addons;
    uint32_t resourcesRefreshMs = 2000;
    DescriptorCounts made;
    std::vector<TableSpec> specs;
    TableSpec* current = nullptr; // the map type being written, if any
    uint32_t serial = 0;
    // The next keyword of the vocabulary to use: every file walks on where
    // the last type stopped, so the whole vocabulary appears.
    size_t nextKeyword = 0;
};

} // namespace peer
