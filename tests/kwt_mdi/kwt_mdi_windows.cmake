zv_test(NAME kwt_mdi_test
    SOURCES mdi_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/screenshot.cpp
    LAYERS kwt)
