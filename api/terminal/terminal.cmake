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
