# Fetching the device's files into the descriptor cache, and loading them.
zv_add_sources(app
    cache_expiry.cpp
    cache_files.cpp
    connect_address.cpp
    descriptor_file.cpp
    descriptor_list.cpp
    file_fetch.cpp
    file_sink.cpp
    local_name.cpp
    login_reply.cpp
    login_road.cpp
    message_file_fetch.cpp)
zv_add_sources(app WINDOWS cache_disk_win32.cpp loader_road.cpp login_road_system.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(app cache_disk_posix.cpp)
endif()
