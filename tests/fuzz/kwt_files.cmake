zv_fuzz(NAME png_fuzz SOURCES png_fuzz.cpp LAYERS foundation kwtpure LIBS ${ZV_ZLIB})
zv_fuzz(NAME settings_file_fuzz SOURCES settings_file_fuzz.cpp LAYERS foundation kwtpure)
