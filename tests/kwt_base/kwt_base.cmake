zv_test(NAME kwt_base_test UNITY PURE
    SOURCES
        fit_rect_test.cpp
        model_test.cpp
        placement_scale_test.cpp
        timer_table_test.cpp
    LAYERS kwtpure)
