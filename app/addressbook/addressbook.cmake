# The saved addresses: the list file's two forms, the store behind the
# loader's "Managed" table and the group and session names beside it.
zv_add_sources(app
    address_book_format.cpp
    address_index.cpp
    entry_list.cpp
    entry_record.cpp
    address_book_store.cpp
    group_names.cpp
    saved_records.cpp
    session_names.cpp)
zv_add_sources(app WINDOWS address_book_disk_win32.cpp address_book_program.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(app address_book_disk_posix.cpp)
endif()

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    session_names.cpp # NAME_KEY, lower
    entry_record.cpp # load16, load32
    address_index.cpp # same
)
