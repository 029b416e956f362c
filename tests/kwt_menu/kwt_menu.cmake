zv_test(NAME kwt_menu_test
    SOURCES menu_test.cpp toolbar_test.cpp
    LAYERS kwt)
zv_uses_desktop_input(kwt_menu_test)

# The toolbar's layout arithmetic, natively too.
zv_test(NAME kwt_menu_core_test PURE
    SOURCES toolbar_layout_test.cpp
    LAYERS kwtpure)
