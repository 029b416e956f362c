zv_fuzz(NAME png_fuzz SOURCES png_fuzz.cpp LAYERS foundation kwtpure LIBS ${ZV_ZLIB})
zv_fuzz(NAME settings_file_fuzz SOURCES settings_file_fuzz.cpp LAYERS foundation kwtpure)
foreach(target png_fuzz settings_file_fuzz)
    if(TARGET ${target})
        # The library classes carry no type information for the vptr check.
        target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
endforeach()
