zv_add_sources(foundation string.cpp shared_text.cpp)
