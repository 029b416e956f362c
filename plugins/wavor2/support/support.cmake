# The older support library that wavor2 carries. Outside the plug-in DLL it
# builds in namespace plugin_older (see support_namespace.h), so tests,
# fuzzers and benchmarks may link it beside foundation/ and the newer
# library; zv_plugin_dll(GENERATION older) compiles the same sources with
# global names into wavor2.dll and the older stand-in host.
set(ZV_PLUGIN_OLDER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/address_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/field_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_checks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_dump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_flat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ostream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plugin_memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/string.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vector.cpp
    CACHE INTERNAL "older plug-in support library sources")

add_library(zv_plugin_older STATIC ${ZV_PLUGIN_OLDER_SOURCES})
target_include_directories(zv_plugin_older PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(zv_plugin_older PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
