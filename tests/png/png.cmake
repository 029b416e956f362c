zv_test(NAME png_test PURE SOURCES png_test.cpp LAYERS foundation kwtpure LIBS ${ZV_ZLIB})
if(TARGET png_test AND ZV_SANITIZE)
    # The library classes carry no type information for the vptr check.
    target_compile_options(png_test PRIVATE -fno-sanitize=vptr)
endif()
