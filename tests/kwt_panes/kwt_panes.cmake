zv_test(NAME kwt_panes_core_test UNITY PURE
    SOURCES layout_core_test.cpp field_layout_test.cpp
    LAYERS kwtpure)
