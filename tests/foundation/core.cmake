zv_test(NAME foundation_core_test UNITY PURE
    SOURCES base_test.cpp string_test.cpp vector_test.cpp list_test.cpp stream_test.cpp stop_test.cpp
        container_reference_test.cpp shared_text_test.cpp counted_blocks_test.cpp object_set_test.cpp
        hex_digit_test.cpp same_bytes_test.cpp
    LAYERS foundation
    # A death test starts a second process, and the stops take the same path
    # in both Windows widths.
    WIN32_EXCLUDE FatalStopDeathTest.*)
