zv_add_sources(kwt WINDOWS
    drag_image.cpp
    dragging.cpp
    drop_source.cpp
    drop_target.cpp
    drop_target_hold.cpp)

# Compiled alone (cmake/program_units.cmake): through their headers they
# include the system's shell or OLE headers, whose interfaces IFont and
# IObjectProvider are named as the toolkit's.
zv_program_alone(drag_image.cpp drop_source.cpp drop_target.cpp drop_target_hold.cpp)
