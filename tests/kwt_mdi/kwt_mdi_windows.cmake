zv_test(NAME kwt_mdi_test
    SOURCES mdi_test.cpp
    LAYERS kwt
    LIBS zv_support_gui)
