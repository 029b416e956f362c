zv_test(NAME kwt_panes_test
    SOURCES field_pane_test.cpp panes_test.cpp
    LAYERS kwt)
