zv_add_sources(views skin.cpp skin_loader.cpp)
