zv_add_sources(gen
    service.cpp
    service_builder.cpp
    service_launcher.cpp
    service_pages.cpp)
