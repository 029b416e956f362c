# The larger program layers' sources compiled together, as the test programs
# marked UNITY are (cmake/test_compile.cmake). Included by cmake/zorvel.cmake.
#
#   zv_program_alone(<source>...)
#       keeps a program source out of the shared units (say why beside it).
#
# In the Windows trees these layers are about 40% of a cold build, and most
# of a unit's time goes to the headers that every source of its layer
# includes (windows.h, the toolkit's and the object model's headers), so
# sources of one layer share units of up to ZV_PROGRAM_UNITY_BATCH sources.
# Each unit is a file of the build tree, program_units/<layer>_<n>.cpp, that
# includes its sources by their path from the top, so that a clone at
# another place compiles the same text and its compiler cache still hits.
# Sources that take the layer's precompiled headers and sources that do not
# (cmake/zorvel.cmake) are never put in one unit.
#
# Names local to one file must not meet another file's in a unit: a clash of
# two definitions stops the build, and two overloads of one name would let
# a call pick the other file's silently. A source that shares a file-local
# name with another of its layer stays alone (zv_program_alone, in its
# fragment), as does one with options or definitions of its own, one that
# defines a macro it does not undefine, one that opens a namespace for the
# rest of the file (`using namespace`), which would reach the sources after
# it, and one that includes the system's shell or OLE headers, which declare
# interfaces named as the toolkit's (IFont, IObjectProvider).
# -DZV_PROGRAM_UNITY=OFF builds every source alone (a check that each still
# compiles by itself).
# The bench tree compiles every source alone: its figures stay those of the
# code as each source compiles, not of what a unit's inlining across its
# sources would make of it.
if(ZV_BENCH)
    set(zv_program_unity_default OFF)
else()
    set(zv_program_unity_default ON)
endif()
option(ZV_PROGRAM_UNITY "compile the sources of the larger program layers together"
    ${zv_program_unity_default})
set(ZV_PROGRAM_UNITY_LAYERS kwt views api gen app)
set(ZV_PROGRAM_UNITY_BATCH 8)

function(zv_program_alone)
    foreach(source ${ARGN})
        zv_resolve_sources(resolved ${source})
        set_property(SOURCE ${resolved} PROPERTY ZV_PROGRAM_ALONE ON)
    endforeach()
endfunction()

# Whether <source> of a program layer may share a unit: not when it says
# `using namespace` at file scope or includes the system's shell and OLE
# headers itself (their names clash with the toolkit's).
function(zv_program_unit_eligible source out)
    zv_source_unit_eligible(${source} "[a-z]+/.+\\.cpp"
        "ZV_PROGRAM_ALONE;COMPILE_DEFINITIONS;COMPILE_OPTIONS;INCLUDE_DIRECTORIES;OBJECT_DEPENDS"
        "using namespace |#[ \t]*include[ \t]*<(shlobj|ole2|oleidl|ocidl|olectl)\\.h>" eligible)
    set(${out} ${eligible} PARENT_SCOPE)
endfunction()

# Replaces the eligible sources of the layers by their units, once every
# fragment has added its sources.
function(zv_add_program_units)
    if(NOT ZV_PROGRAM_UNITY)
        return()
    endif()
    set(written "")
    foreach(layer ${ZV_PROGRAM_UNITY_LAYERS})
        if(NOT TARGET zv_${layer})
            continue()
        endif()
        get_target_property(sources zv_${layer} SOURCES)
        set(kept "")
        set(index 0)
        # One stream of batches for the sources with the precompiled
        # headers, one for those without.
        foreach(kind pch plain)
            set(batch "")
            set(units "")
            foreach(source ${sources})
                zv_program_unit_eligible(${source} eligible)
                get_source_file_property(skip ${source} SKIP_PRECOMPILE_HEADERS)
                if(skip)
                    set(source_kind plain)
                else()
                    set(source_kind pch)
                endif()
                if(NOT source_kind STREQUAL kind)
                    continue()
                endif()
                if(NOT eligible)
                    list(APPEND kept ${source})
                    continue()
                endif()
                list(APPEND units ${source})
                list(LENGTH units count)
                if(count EQUAL ZV_PROGRAM_UNITY_BATCH)
                    zv_write_program_unit(${layer} ${index} ${kind} "${units}" kept written)
                    math(EXPR index "${index} + 1")
                    set(units "")
                endif()
            endforeach()
            if(units)
                zv_write_program_unit(${layer} ${index} ${kind} "${units}" kept written)
                math(EXPR index "${index} + 1")
            endif()
        endforeach()
        set_property(TARGET zv_${layer} PROPERTY SOURCES ${kept})
    endforeach()
    # Units of an earlier configure that no layer has now.
    file(GLOB units ${CMAKE_BINARY_DIR}/program_units/*.cpp)
    foreach(unit ${units})
        if(NOT unit IN_LIST written)
            file(REMOVE ${unit})
        endif()
    endforeach()
endfunction()

# One unit of <layer>; a batch of one source stays that source.
function(zv_write_program_unit layer index kind units kept_var written_var)
    set(kept ${${kept_var}})
    set(written ${${written_var}})
    list(LENGTH units count)
    if(count EQUAL 1)
        list(APPEND kept ${units})
    else()
        set(text "")
        foreach(source ${units})
            string(REPLACE "${CMAKE_SOURCE_DIR}/" "" relative ${source})
            string(APPEND text "#include \"${relative}\"\n")
        endforeach()
        set(unit ${CMAKE_BINARY_DIR}/program_units/${layer}_${index}.cpp)
        # Written only when its text changes, so a new configure does not
        # compile every unit again.
        file(CONFIGURE OUTPUT ${unit} CONTENT "// Sources of zv_${layer} compiled as one unit.\n${text}" @ONLY)
        list(APPEND written ${unit})
        # A type of a source's anonymous namespace is fine in that source;
        # GCC warns about it only when the source is included.
        set_source_files_properties(${unit} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        if(kind STREQUAL "plain")
            set_source_files_properties(${unit} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
        list(APPEND kept ${unit})
    endif()
    set(${kept_var} ${kept} PARENT_SCOPE)
    set(${written_var} ${written} PARENT_SCOPE)
endfunction()
