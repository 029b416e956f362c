zv_test(NAME terminal_test PURE
    SOURCES terminal_screen_test.cpp terminal_input_test.cpp
    LAYERS api)
