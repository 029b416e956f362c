# The plug-in support library. Outside the plug-in DLLs it builds in
# namespace plugin_world (see plugin_namespace.h), so tests, fuzzers and
# benchmarks may link it beside foundation/; zv_plugin_dll compiles the same
# sources with global names into each DLL.
set(ZV_PLUGIN_COMMON_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/address_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/counted_base.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/filebuf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_dump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_flat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ostream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_random.cpp
    ${CMAKE_CURRENT_LIST_DIR}/string.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vector.cpp
    CACHE INTERNAL "plug-in support library sources")

add_library(zv_plugin_common STATIC ${ZV_PLUGIN_COMMON_SOURCES})
target_include_directories(zv_plugin_common PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zv_plugin_common PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
