zv_fuzz(NAME frame_reader_fuzz SOURCES frame_reader_fuzz.cpp LAYERS netpure)
