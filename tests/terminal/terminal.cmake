# The screen model, keys and selection run natively; the widget joins the
# same program in the Windows builds.
set(zv_terminal_sources terminal_screen_test.cpp terminal_input_test.cpp terminal_session_test.cpp)
set(zv_terminal_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_terminal_sources terminal_widget_test.cpp)
    set(zv_terminal_libs zv_support_gui)
endif()
zv_test(NAME terminal_test PURE SOURCES ${zv_terminal_sources} LAYERS api LIBS ${zv_terminal_libs})
zv_uses_desktop_input(terminal_test)
