# The resource script, compiled once per Windows tree into an object library
# and linked into every executable of the tree (tests included), so that any
# program that shows widgets finds its images. Libraries never carry it: a
# resource section in a static library is dropped by the linker.
if(NOT ZV_WINDOWS OR ZV_FUZZ OR ZV_BENCH)
    return()
endif()

enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

file(GLOB zv_image_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/images/*.txt)
set(zv_image_dir ${CMAKE_BINARY_DIR}/resources/images)
set(zv_images "")
foreach(source ${zv_image_sources})
    get_filename_component(name ${source} NAME_WE)
    list(APPEND zv_images ${zv_image_dir}/${name}.bmp)
endforeach()
add_custom_command(OUTPUT ${zv_images}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/draw_bitmaps.py ${zv_image_dir} ${zv_image_sources}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/draw_bitmaps.py ${zv_image_sources}
    COMMENT "Drawing the bitmap resources")
# Cursors come from their own sources in cursors/, drawn into the same folder.
file(GLOB zv_cursor_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cursors/*.txt)
set(zv_cursors "")
foreach(source ${zv_cursor_sources})
    get_filename_component(name ${source} NAME_WE)
    list(APPEND zv_cursors ${zv_image_dir}/${name}.cur)
endforeach()
add_custom_command(OUTPUT ${zv_cursors}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/draw_bitmaps.py --cursor ${zv_image_dir} ${zv_cursor_sources}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/draw_bitmaps.py ${zv_cursor_sources}
    COMMENT "Drawing the cursor resources")
add_custom_target(zv_resource_images DEPENDS ${zv_images} ${zv_cursors})

add_library(zv_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/zorvel.rc)
target_include_directories(zv_resources PRIVATE ${zv_image_dir})
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/zorvel.rc PROPERTIES OBJECT_DEPENDS "${zv_images};${zv_cursors}")
add_dependencies(zv_resources zv_resource_images)

# Runs after every fragment has declared its programs.
function(zv_link_resources_to_executables)
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE zv_resources)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zv_link_resources_to_executables)
