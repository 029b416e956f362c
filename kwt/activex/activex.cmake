zv_add_sources(kwt WINDOWS activex_control.cpp control_site.cpp)
