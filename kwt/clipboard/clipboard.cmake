zv_add_sources(kwtpure handle_bytes.cpp)
zv_add_sources(kwt WINDOWS
    clipboard.cpp
    clipboard_data.cpp
    clipboard_formats.cpp
    data_object.cpp
    dump_formats.cpp
    format_enumerator.cpp
    layered_data_object.cpp
    window_handles.cpp)
