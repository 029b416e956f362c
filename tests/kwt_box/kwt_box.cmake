zv_test(NAME kwt_box_test
    SOURCES box_test.cpp showcase_test.cpp
    LAYERS kwt
    LIBS zv_support_gui)
