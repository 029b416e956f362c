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
