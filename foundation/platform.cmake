zv_add_sources(foundation platform_win32.cpp platform_posix.cpp)
