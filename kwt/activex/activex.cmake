zv_add_sources(kwt WINDOWS activex_control.cpp control_site.cpp)

# Compiled alone (cmake/program_units.cmake): through their headers they
# include the system's shell or OLE headers, whose interfaces IFont and
# IObjectProvider are named as the toolkit's.
zv_program_alone(control_site.cpp)
