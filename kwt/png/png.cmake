zv_add_sources(kwtpure png_reader.cpp png_input.cpp png_defilter.cpp)
target_link_libraries(zv_kwtpure PUBLIC ${ZV_ZLIB})
