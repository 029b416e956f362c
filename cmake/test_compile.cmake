# How test code is compiled: its optimisation level and the precompiled
# headers that test programs share. Included by cmake/zorvel.cmake.
#
#   zv_test_code_options(<target>)
#       the optimisation level of test code (test programs, their support
#       libraries, GoogleTest itself).
#   zv_test_precompiled_headers(<target> <PURE|WINDOWS> <source>...)
#       lets a test program's sources that include GoogleTest reuse the
#       tree's precompiled headers.
#   zv_test_path(<target> <NAME> <path>)
#       defines NAME as the quoted path on those sources of <target> that
#       name NAME, themselves or through a header of tests/ they include.
#
# Most of a small test source's compile time is spent on the headers every
# test source includes (GoogleTest; windows.h and the socket header in the
# Windows trees, 3-4 s each per source), so they are compiled once per tree
# and reused by every test program. The compiler cache keeps hitting on
# precompiled headers only with the sloppiness set in cmake/zorvel.cmake.

# The Windows trees build the program with full optimisation (Release).
# Test code there needs no more than -O1: it compiles in two thirds of the
# time, and the code under test keeps its own flags. The sanitizer tree
# builds the program at -O1 (cmake/zorvel.cmake) and its test code at -O0:
# the sanitizers' checks cost most of a test unit's compile at -O1 (a
# large test source 42 s against 21 s at -O0), and test code is not what
# they are there to watch. Its instrumentation stays.
if(ZV_WINDOWS)
    set(ZV_TEST_CODE_OPTIONS -O1)
elseif(ZV_SANITIZE)
    set(ZV_TEST_CODE_OPTIONS -O0)
else()
    set(ZV_TEST_CODE_OPTIONS "")
endif()

function(zv_test_code_options target)
    if(ZV_TEST_CODE_OPTIONS)
        target_compile_options(${target} PRIVATE ${ZV_TEST_CODE_OPTIONS})
    endif()
endfunction()

# Everything a precompiled header's holder shares with the test programs
# that reuse it: GCC uses the header only when the flags match, and falls
# back to the text headers (slowly, with -Winvalid-pch's warning) when not.
function(zv_test_pch_holder holder)
    file(WRITE ${CMAKE_BINARY_DIR}/${holder}.cpp "// Holds the test programs' precompiled headers.\n")
    add_library(${holder} OBJECT ${CMAKE_BINARY_DIR}/${holder}.cpp)
    target_compile_options(${holder} PRIVATE ${ZV_WARNINGS})
    zv_test_program_options(${holder})
    zv_test_code_options(${holder})
    target_link_libraries(${holder} PRIVATE gtest)
    # The socket header goes before windows.h, which would otherwise bring
    # the older socket header that it conflicts with.
    if(holder STREQUAL "zv_test_pch_windows")
        target_precompile_headers(${holder} PRIVATE <winsock2.h> <windows.h> <gtest/gtest.h>)
    else()
        target_precompile_headers(${holder} PRIVATE <gtest/gtest.h>)
    endif()
endfunction()

# Pure test programs get GoogleTest only: windows.h's macros stay out of
# code that does not include it. Windows test programs include windows.h
# through the program's headers anyway.
function(zv_test_precompiled_headers target kind)
    if(ZV_WINDOWS AND kind STREQUAL "WINDOWS")
        set(holder zv_test_pch_windows)
    else()
        set(holder zv_test_pch)
    endif()
    if(NOT TARGET ${holder})
        zv_test_pch_holder(${holder})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${holder})
    # A source that includes no GoogleTest header (a fixture's helper, a
    # stand-in) would only pay for loading the precompiled header.
    foreach(source ${ARGN})
        if(EXISTS ${source})
            file(STRINGS ${source} tests REGEX "^#include <g(test|mock)/" LIMIT_COUNT 1)
            if(NOT tests)
                set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endif()
    endforeach()
endfunction()

# GoogleTest's own sources are test code too (gtest-all is among the
# largest units of every tree).
function(zv_googletest_options)
    foreach(target gtest gtest_main gmock gmock_main)
        if(TARGET ${target})
            zv_test_code_options(${target})
        endif()
    endforeach()
endfunction()

# The program's sources listed WINDOWS nearly all include windows.h (3-4 s
# each); the others nearly never do, and would only pay for loading the
# precompiled header, so they keep the text headers.
function(zv_program_precompiled_headers target windows)
    if(NOT ZV_WINDOWS)
        return()
    endif()
    if(NOT windows)
        set_source_files_properties(${ARGN} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        return()
    endif()
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    if(NOT headers)
        target_precompile_headers(${target} PRIVATE <winsock2.h> <windows.h>)
    endif()
endfunction()

# Paths of the clone and its build tree (the test data, the programs a test
# starts) are compile definitions of the few test units that use them, not
# of whole programs: the compiler cache rewrites the paths of include
# options for a clone at another place, but not the values of definitions,
# so a unit (or a precompiled header) that carried one would compile again
# in every clone.
function(zv_test_path target name path)
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        zv_names_macro(${source} ${name} uses)
        if(NOT uses)
            continue()
        endif()
        # One source compiled into several programs gets one value.
        get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
        if(NOT definitions)
            set(definitions "")
        endif()
        set(definition "${name}=\"${path}\"")
        if(definition IN_LIST definitions)
            continue()
        endif()
        list(FILTER definitions INCLUDE REGEX "^${name}=")
        if(definitions)
            message(FATAL_ERROR "${source}: ${name} defined as ${definitions} and as ${path}")
        endif()
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS "${definition}")
    endforeach()
endfunction()

# Whether <file> names <macro>, itself or through the headers of tests/ it
# includes by their path from the top of the tree (the test support's
# headers are included so); each file is read once per macro.
function(zv_names_macro file macro out)
    get_property(known GLOBAL PROPERTY ZV_NAMES_${macro}_${file} SET)
    if(known)
        get_property(result GLOBAL PROPERTY ZV_NAMES_${macro}_${file})
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    # Marked first, so that headers that include each other end.
    set_property(GLOBAL PROPERTY ZV_NAMES_${macro}_${file} OFF)
    set(result OFF)
    if(EXISTS ${file})
        file(STRINGS ${file} lines REGEX "${macro}|^#include \"tests/")
        foreach(line ${lines})
            if(line MATCHES "^#include \"(tests/[^\"]+)\"")
                zv_names_macro(${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1} ${macro} included)
                if(included)
                    set(result ON)
                endif()
            elseif(line MATCHES "(^|[^A-Za-z0-9_])${macro}([^A-Za-z0-9_]|$)")
                set(result ON)
            endif()
        endforeach()
    endif()
    set_property(GLOBAL PROPERTY ZV_NAMES_${macro}_${file} ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Test sources compiled together (zv_test(... UNITY)): a test unit spends
# much of its time on what every unit of its program includes (the
# program's headers, GoogleTest's templates instantiated for the same
# types), so sources of one program share units of up to
# ZV_TEST_UNITY_BATCH sources. Each unit is a file of the build tree that
# includes its sources by their path from the top (`#include "tests/..."`),
# so that a clone at another place compiles the same text and its compiler
# cache still hits. Names local to one file must not clash with another's
# of the same program: a clash stops the build, and the program leaves the
# offending source out with zv_test_alone(<source>...).
# A source stays a unit of its own when it has options or definitions of
# its own (a path of the clone, -fno-rtti), skips the precompiled headers,
# or defines macros it does not undefine, which would reach the sources
# after it. -DZV_TEST_UNITY=OFF builds every source alone (a check that
# each still compiles by itself).
option(ZV_TEST_UNITY "compile the sources of test programs marked UNITY together" ON)
set(ZV_TEST_UNITY_BATCH 8)

function(zv_test_alone)
    foreach(source ${ARGN})
        zv_resolve_sources(resolved ${source})
        set_property(SOURCE ${resolved} PROPERTY ZV_TEST_ALONE ON)
    endforeach()
endfunction()

# Whether <source> may share a unit: its path from the top matches <path>,
# none of <properties> is set on it, it leaves no macro defined, and none of
# its lines matches <refuse> (empty: no such lines). The test programs' and
# the program layers' units both ask this.
function(zv_source_unit_eligible source path properties refuse out)
    set(${out} OFF PARENT_SCOPE)
    if(NOT source MATCHES "^${CMAKE_SOURCE_DIR}/${path}$")
        return()
    endif()
    foreach(property ${properties})
        get_source_file_property(value ${source} ${property})
        if(value)
            return()
        endif()
    endforeach()
    if(refuse)
        file(STRINGS ${source} lines REGEX "^(#[ \t]*(define|undef)[ \t]|${refuse})")
    else()
        file(STRINGS ${source} lines REGEX "^#[ \t]*(define|undef)[ \t]")
    endif()
    set(defined "")
    foreach(line ${lines})
        if(refuse AND line MATCHES "^(${refuse})")
            return()
        elseif(line MATCHES "^#[ \t]*define[ \t]+([A-Za-z0-9_]+)")
            list(APPEND defined ${CMAKE_MATCH_1})
        elseif(line MATCHES "^#[ \t]*undef[ \t]+([A-Za-z0-9_]+)")
            list(REMOVE_ITEM defined ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(defined)
        return()
    endif()
    set(${out} ON PARENT_SCOPE)
endfunction()

# Whether <source> may share a unit with other sources of its program.
function(zv_unity_eligible source out)
    zv_source_unit_eligible(${source} "tests/.+\\.cpp"
        "ZV_TEST_ALONE;SKIP_PRECOMPILE_HEADERS;COMPILE_DEFINITIONS;COMPILE_OPTIONS;INCLUDE_DIRECTORIES;OBJECT_DEPENDS"
        "" eligible)
    set(${out} ${eligible} PARENT_SCOPE)
endfunction()

# Replaces the eligible sources of the programs marked UNITY by their
# units, once every fragment has set its sources' properties.
function(zv_add_test_units)
    if(NOT ZV_TEST_UNITY)
        return()
    endif()
    get_property(programs GLOBAL PROPERTY ZV_UNITY_PROGRAMS)
    foreach(program ${programs})
        if(NOT TARGET ${program})
            continue()
        endif()
        get_target_property(sources ${program} SOURCES)
        set(kept "")
        set(batch "")
        set(units "")
        set(index 0)
        foreach(source ${sources})
            zv_unity_eligible(${source} eligible)
            if(NOT eligible)
                list(APPEND kept ${source})
                continue()
            endif()
            string(REPLACE "${CMAKE_SOURCE_DIR}/" "" relative ${source})
            string(APPEND batch "#include \"${relative}\"\n")
            list(APPEND units ${source})
            list(LENGTH units count)
            if(count EQUAL ZV_TEST_UNITY_BATCH)
                zv_write_test_unit(${program} ${index} "${batch}" "${units}" kept)
                math(EXPR index "${index} + 1")
                set(batch "")
                set(units "")
            endif()
        endforeach()
        if(units)
            zv_write_test_unit(${program} ${index} "${batch}" "${units}" kept)
        endif()
        set_property(TARGET ${program} PROPERTY SOURCES ${kept})
    endforeach()
    # Units of an earlier configure that no program has now.
    get_property(written GLOBAL PROPERTY ZV_TEST_UNITS)
    file(GLOB units ${CMAKE_BINARY_DIR}/test_units/*.cpp)
    foreach(unit ${units})
        if(NOT unit IN_LIST written)
            file(REMOVE ${unit})
        endif()
    endforeach()
endfunction()

# One unit of <program>; a batch of one source stays that source.
function(zv_write_test_unit program index text units kept_var)
    set(kept ${${kept_var}})
    list(LENGTH units count)
    if(count EQUAL 1)
        list(APPEND kept ${units})
    else()
        set(unit ${CMAKE_BINARY_DIR}/test_units/${program}_${index}.cpp)
        # Written only when its text changes, so a new configure does not
        # compile every unit again.
        file(CONFIGURE OUTPUT ${unit} CONTENT "// Sources of ${program} compiled as one unit.\n${text}" @ONLY)
        set_property(GLOBAL APPEND PROPERTY ZV_TEST_UNITS ${unit})
        # A fixture in a source's anonymous namespace is fine in that
        # source; GCC warns about it only when the source is included.
        set_source_files_properties(${unit} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        list(APPEND kept ${unit})
    endif()
    set(${kept_var} ${kept} PARENT_SCOPE)
endfunction()
