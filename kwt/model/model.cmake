zv_add_sources(kwtpure
    empty_event.cpp
    enum_event.cpp
    event_source.cpp
    object_provider.cpp
    static_enum.cpp)
zv_add_sources(kwt WINDOWS flag.cpp)
