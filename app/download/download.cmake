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

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    descriptor_list.cpp # endsWithNoCase
)
