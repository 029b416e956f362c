zv_add_sources(api
    dec_graphics.cpp
    interface_link.cpp
    screen_buffer.cpp
    terminal_keys.cpp
    terminal_screen.cpp
    terminal_selection.cpp
    terminal_session.cpp
    terminal_titles.cpp)
zv_add_sources(api WINDOWS
    terminal.cpp
    terminal_clipboard.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    terminal_screen.cpp # appendDecimal, appendHex
)
