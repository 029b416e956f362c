zv_add_sources(foundation append_path.cpp byte_string.cpp hex_digit.cpp)
