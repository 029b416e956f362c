# Convertors, enumerations and filters: one program, run natively and under
# both Wine builds with the same tables of cases.
zv_test(NAME convertor_test UNITY PURE
    SOURCES mac_convertor_test.cpp number_reader_test.cpp number_convertor_test.cpp text_convertor_test.cpp
            version_order_reference_test.cpp version_word_test.cpp
            enum_test.cpp accessor_test.cpp composite_test.cpp rate_range_test.cpp time_test.cpp
            address_test.cpp routing_test.cpp filter_test.cpp
            seed_answers_test.cpp form_enums_test.cpp ../fuzz/convertor_harness.cpp
    LAYERS views)
# The age convertor's ticks on the toolkit's timers, in the Windows builds.
if(ZV_WINDOWS AND TARGET convertor_test)
    target_sources(convertor_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/age_timer_windows_test.cpp)
    target_link_libraries(convertor_test PRIVATE zv_support_gui)
endif()
