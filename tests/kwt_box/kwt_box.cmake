zv_test(NAME kwt_box_test
    SOURCES box_test.cpp showcase_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/screenshot.cpp
    LAYERS kwt)
