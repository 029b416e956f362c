# Fetching the device's files into the descriptor cache, and loading them.
zv_add_sources(app
    cache_expiry.cpp
    cache_files.cpp
    descriptor_file.cpp
    descriptor_list.cpp
    file_fetch.cpp
    file_sink.cpp
    local_name.cpp
    message_file_fetch.cpp)
zv_add_sources(app WINDOWS cache_disk_win32.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(app cache_disk_posix.cpp)
endif()
