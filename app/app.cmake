# The program: its executable over the application layer, whose sources live
# by concern in start/, loader/, login/ and download/, its resources and the
# tool that "make run" uses.
if(NOT ZV_WINDOWS OR ZV_FUZZ OR ZV_BENCH)
    return()
endif()

# The program's own resources: the icon drawn at build time and the credits.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(zv_program_resource_dir ${CMAKE_BINARY_DIR}/program_resources)
add_custom_command(OUTPUT ${zv_program_resource_dir}/zorvel.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zv_program_resource_dir}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/resources/draw_icon.py ${zv_program_resource_dir}/zorvel.ico
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resources/draw_icon.py
    COMMENT "Drawing the program icon")
add_custom_target(zv_program_icon DEPENDS ${zv_program_resource_dir}/zorvel.ico)
add_library(zv_program_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/resources/program.rc)
target_include_directories(zv_program_resources PRIVATE ${zv_program_resource_dir} ${CMAKE_CURRENT_LIST_DIR}/resources)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/resources/program.rc PROPERTIES
    OBJECT_DEPENDS "${zv_program_resource_dir}/zorvel.ico;${CMAKE_CURRENT_LIST_DIR}/resources/credits.txt")
add_dependencies(zv_program_resources zv_program_icon)

# zorvel64.exe in the 64-bit tree, zorvel.exe in the 32-bit tree.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(zv_program_name zorvel64)
else()
    set(zv_program_name zorvel)
endif()
add_executable(${zv_program_name} WIN32 ${CMAKE_CURRENT_LIST_DIR}/start/win_main.cpp)
target_compile_options(${zv_program_name} PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
target_link_libraries(${zv_program_name} PRIVATE zv_app zv_program_resources)

# The close request that "make run" sends to the loader's window.
add_executable(zv_close_loader ${CMAKE_CURRENT_LIST_DIR}/tools/close_loader.cpp)
target_compile_options(zv_close_loader PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_close_loader PRIVATE zv_support_gui)
