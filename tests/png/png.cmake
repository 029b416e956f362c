zv_test(NAME png_test PURE SOURCES png_test.cpp LAYERS foundation kwtpure LIBS ${ZV_ZLIB})
