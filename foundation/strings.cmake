zv_add_sources(foundation string.cpp counted_blocks.cpp descriptor_blocks.cpp shared_text.cpp)
