zv_bench(NAME terminal_bench SOURCES terminal_bench.cpp LAYERS api LIBS zv_support_bench)
# The feed is compared with libvterm too where it is installed (scripts/setup
# installs it).
if(TARGET terminal_bench)
    find_library(ZV_VTERM_LIBRARY vterm)
    find_path(ZV_VTERM_INCLUDE vterm.h)
    if(ZV_VTERM_LIBRARY AND ZV_VTERM_INCLUDE)
        target_link_libraries(terminal_bench PRIVATE ${ZV_VTERM_LIBRARY})
        target_compile_definitions(terminal_bench PRIVATE ZV_HAVE_VTERM=1)
    endif()
endif()
