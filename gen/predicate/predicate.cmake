zv_add_sources(gen predicate_reader.cpp)
