zv_add_sources(gen device_facts.cpp predicate_reader.cpp)
