# Enumerations that follow the edited object and its form.
zv_add_sources(views device_query.cpp device_tables.cpp form_enums.cpp object_watch.cpp predicate_reader.cpp slot_ref.cpp)
