zv_add_sources(kwtpure fit_rect.cpp)
zv_add_sources(kwt WINDOWS
    bounds_context.cpp
    msg_event.cpp
    null_window.cpp
    wide_text.cpp
    window.cpp
    window_class.cpp
    window_event.cpp
    window_geometry.cpp
    window_handle.cpp
    window_input.cpp
    window_notifier.cpp
    window_procedure.cpp
    window_tree.cpp
    window_visibility.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    window_geometry.cpp # clampLength
    window_procedure.cpp # clientPoint
)
