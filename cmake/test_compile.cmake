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
