# Enumerations that follow the edited object and its form.
zv_add_sources(views device_query.cpp device_tables.cpp form_enums.cpp object_watch.cpp predicate_reader.cpp slot_ref.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    device_tables.cpp # MAX_PATH_IDS, cenum, installed
    device_query.cpp # cenum, installed
    form_enums.cpp # cenum
    object_watch.cpp # installed
    predicate_reader.cpp # installed
    slot_ref.cpp # installed
)
