zv_test(NAME regex_test PURE SOURCES regex_test.cpp regex_reference.cpp LAYERS foundation
    # The random differential run is the suite's time; its fixed cases stay.
    WIN32_EXCLUDE Regex.AgreesWithAReferenceMatcherOnRandomPatterns)
