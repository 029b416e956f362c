zv_test(NAME kwt_tabs_core_test UNITY PURE
    SOURCES status_fields_test.cpp tab_strip_test.cpp
    LAYERS kwtpure)
zv_test(NAME kwt_tabs_test UNITY
    SOURCES one_tab_pane_test.cpp showcase_test.cpp status_bar_test.cpp tabbed_pane_test.cpp
    LAYERS kwt
    LIBS zv_support_gui)
zv_uses_desktop_input(kwt_tabs_test)
