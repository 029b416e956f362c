#include "kwt/app/program_instance.h"

// Until the entry point records it, the executable's own module is the only
// sound answer.
HINSTANCE programInstance = GetModuleHandleA(nullptr);
