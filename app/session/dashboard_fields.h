#pragma once
// The main window's dashboard fields: one monitor applet per device value
// that the dashboard may show, over the session's clock and resource
// objects.
class Dashboard;
class IObject;

// Registers with the dashboard each field whose slot the object's type has;
// answers how many were registered.
unsigned int addDashboardFields(Dashboard* dashboard, IObject* clock, IObject* resource);
