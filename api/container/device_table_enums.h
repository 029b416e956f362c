#pragma once
// Hands the enumerations of device tables (descriptor "dynamic" lists) the
// object maps registered under handler paths.
void installDeviceTableEnums();
// The same for the device queries of "queryenum" lists.
void installDeviceQueries();
