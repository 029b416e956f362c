# The session after login: the descriptor engine's hooks into the program's
# launcher, icon sheets and name lookups.
zv_add_sources(app WINDOWS service_hooks.cpp)
