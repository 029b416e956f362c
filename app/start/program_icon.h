#pragma once
// The program's icon, loaded once: the loader's and the session window's
// classes show the same one, and each class keeps it for the life of the
// process.
class IIcon;

// Null only when the program's resources lack the icon.
IIcon* programIcon();
