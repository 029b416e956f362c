zv_add_sources(gen
    descriptor_keys.cpp
    slot.cpp
    slot_ui_standins.cpp)
# The columns come from the table layer where it is built; elsewhere
# they are recorded stand-ins.
zv_add_sources(gen WINDOWS conditional_column.cpp slot_columns.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(gen slot_column_standins.cpp)
endif()
