zv_test(NAME kwt_window_test UNITY
    SOURCES
        application_test.cpp
        flag_test.cpp
        placement_test.cpp
        test_main.cpp
        timer_manager_test.cpp
        window_fixtures.cpp
        window_paint_test.cpp
        window_procedure_test.cpp
        window_services_test.cpp
        window_tree_test.cpp
    LAYERS kwt
    LIBS zv_support_gui)
