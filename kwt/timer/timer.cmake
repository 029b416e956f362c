zv_add_sources(kwtpure timer_table.cpp)
zv_add_sources(kwt WINDOWS timer_manager.cpp)
