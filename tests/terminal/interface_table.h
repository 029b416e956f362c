#pragma once
// The device's interface table (path 20, 0) as an object map of the
// fixture's items ("item<id>" with number = id, as the peer's "fill" makes
// them), read as "Name" and "link" while it lives. Apart from the window
// tests, whose toolkit headers do not mix with the object map's.
class InterfaceTable {
public:
    InterfaceTable();
    ~InterfaceTable();

private:
    InterfaceTable(const InterfaceTable&) = delete;
    InterfaceTable& operator=(const InterfaceTable&) = delete;
    struct Held;
    Held* held;
};
