zv_add_sources(kwt WINDOWS
    drag_image.cpp
    dragging.cpp
    drop_source.cpp
    drop_target.cpp
    drop_target_hold.cpp)
