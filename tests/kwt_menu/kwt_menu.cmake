zv_test(NAME kwt_menu_test
    SOURCES menu_test.cpp toolbar_test.cpp
    LAYERS kwt)
zv_uses_desktop_input(kwt_menu_test)
