zv_test(NAME kwt_mdi_core_test PURE
    SOURCES mdi_core_test.cpp
    LAYERS kwtpure)
