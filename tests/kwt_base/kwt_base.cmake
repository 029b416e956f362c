zv_test(NAME kwt_base_test PURE
    SOURCES
        fit_rect_test.cpp
        model_test.cpp
        placement_scale_test.cpp
        timer_table_test.cpp
    LAYERS kwtpure)
# The layers are built without run-time type information, so the sanitizer's
# vptr check cannot see their objects' types from the test code.
if(ZV_SANITIZE AND TARGET kwt_base_test)
    target_compile_options(kwt_base_test PRIVATE -fno-sanitize=vptr)
endif()
