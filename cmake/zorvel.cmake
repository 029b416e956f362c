# Build helpers shared by every fragment file.
#
#   zv_add_sources(<layer> [WINDOWS] <files...>)
#       adds sources to a layer library; WINDOWS sources are left out of the
#       native build. Layers link to every layer below them (ZV_LAYERS order).
#   zv_test(NAME <n> SOURCES <files...> LAYERS <layers...> [PURE] [LIBS <libs>]
#           [WIN32_EXCLUDE <gtest patterns...>] [WIN32_CASE_STRIDE <n>])
#       one GoogleTest program = one CTest entry; PURE tests also run natively.
#       The 32-bit tree runs under emulation, where a suite of pure logic that
#       runs in full natively and under wine64 may run a representative subset
#       there: without the tests that WIN32_EXCLUDE names (gtest patterns), and
#       of its case files every n-th case of each operation. Pure suites named
#       in ZV_WIN32_GROUPS share one program there (one emulated start).
#       Subsets and groups are listed in <tree>/subset-tests.txt; configure
#       with -DZV_WIN32_FULL=ON to run everything in full there too.
#       UNITY compiles its sources in shared units (cmake/test_compile.cmake).
#   zv_fuzz(NAME <n> SOURCES <files...> LAYERS <layers...>)
#       a libFuzzer target (native fuzz tree only); seeds in tests/fuzz/corpus/<n>.
#   zv_bench(NAME <n> SOURCES <files...> LAYERS <layers...> [LIBS <libs>])
#       a benchmark program (native bench tree only).
#   zv_wine_bench(NAME <n> SOURCES <files...> LAYERS <layers...> [LIBS <libs>])
#       a benchmark program of the win64 tree, run under Wine by `make bench`,
#       which alone builds it (it is left out of the tree's default build).
#   zv_support(NAME <n> [WINDOWS] [BENCH|WINE_BENCH|GTEST|EVERY_TREE] SOURCES <files...>
#              LAYERS <layers...> [LIBS <libs>])
#       a library of test support (tests/support/support.cmake) that test,
#       fuzz or benchmark programs link through LIBS, built once per tree
#       instead of once per program. Plain ones exist in the test and fuzz
#       trees; WINDOWS ones only in the Windows trees, BENCH ones only in the
#       bench tree, GTEST ones (which use GoogleTest) only in the test trees,
#       EVERY_TREE ones in every tree. WINE_BENCH ones serve only the Wine
#       benchmarks: Windows trees only, and built only with a benchmark.

# A compiler cache kept outside the clone (ccache's own folder), so a build
# after earlier builds of the same sources compiles only what changed.
# The test programs' precompiled headers (cmake/test_compile.cmake) are
# cached only with the sloppiness below: the header's build cannot be told
# apart by its defines, and its time macros are never used.
find_program(ZV_CCACHE ccache)
find_program(ZV_ENV env)
if(ZV_CCACHE AND NOT ZV_FUZZ)
    set(zv_launcher ${ZV_ENV} CCACHE_SLOPPINESS=pch_defines,time_macros ${ZV_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${zv_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${zv_launcher})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/test_compile.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/program_units.cmake)

set(ZV_LAYERS foundation crypto kwtpure netpure kwt net views api gen app)

option(ZV_WIN32_FULL "run every test case in the 32-bit tree too" OFF)
if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ZV_WIN32_FULL)
    set(ZV_LEAN_TREE ON)
else()
    set(ZV_LEAN_TREE OFF)
endif()
file(REMOVE ${CMAKE_BINARY_DIR}/subset-tests.txt)
# Pure suites that share one program in the lean 32-bit tree, where every
# process start is emulated: "<group>:<test>,<test>...". Only suites on
# gtest_main whose fixtures leave no state behind are grouped; a suite with
# its own case-file stride has a group of its own.
set(ZV_WIN32_GROUPS
    "foundation_suites:foundation_core_test,foundation_types_test,messages_test,regex_test,descriptor_test,platform_test"
    "crypto_suites:bigint_test,crypto_test"
    "kwt_core_suites:kwt_base_test,kwt_tabs_core_test,kwt_panes_core_test,kwt_mdi_core_test,kwt_menu_core_test,png_test"
    "net_core_suites:mac_link,net_frames"
    "plugin_suites:plugin_common_test,plugin_host_test,wavor2_support_test,plugin_host_older_test,wavor2_plugin_test")

set(ZV_WARNINGS -Wall -Wextra)
# The program's own code (the layers) is laid out without padding before
# jump targets and loops: a load runs a little of each of a hundred kinds'
# code for every type and slot, so its cost is the code's size in the
# first-level cache, not the fetch of a few loops. Functions keep their
# alignment. GCC's options; clang (the fuzz tree) has none of them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(ZV_CODE_LAYOUT -falign-jumps=1 -falign-loops=1 -falign-labels=1)
else()
    set(ZV_CODE_LAYOUT "")
endif()
if(ZV_WINDOWS)
    add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX)
    set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static")
    set(ZV_WIN_LIBS ws2_32 iphlpapi gdi32 user32 comctl32 comdlg32 shell32 ole32
        oleaut32 uuid advapi32 wininet wintrust crypt32 dbghelp imm32 msimg32 version)
    set(ZV_TEST_DATA_DIR "Z:${CMAKE_SOURCE_DIR}/tests/data")
else()
    set(ZV_WIN_LIBS "")
    set(ZV_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")
endif()

if(ZV_SANITIZE)
    # The sanitizer tree is there to find faults, not to be fast: light
    # optimisation and line tables keep its reports readable and compile
    # in about half the time of -O2 -g.
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ZV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
if(ZV_BENCH)
    if(NOT CMAKE_BUILD_TYPE)
        set(CMAKE_BUILD_TYPE Release)
    endif()
endif()

# The Windows-side system libraries: zlib for both builds, TomsFastMath from
# Debian's source built by scripts/setup for the mingw targets.
find_library(ZV_ZLIB NAMES z libz.a REQUIRED)
find_library(ZV_TFM NAMES tfm libtfm.a HINTS /opt/zorvel-deps/${ZV_TRIPLE}/lib)
if(ZV_WINDOWS)
    set(ZV_TFM_INCLUDE /opt/zorvel-deps/${ZV_TRIPLE}/include)
else()
    set(ZV_TFM_INCLUDE /usr/include)
endif()

function(zv_add_sources layer)
    cmake_parse_arguments(ARG "WINDOWS" "" "" ${ARGN})
    if(ARG_WINDOWS AND NOT ZV_WINDOWS)
        return()
    endif()
    if(NOT layer IN_LIST ZV_LAYERS)
        message(FATAL_ERROR "unknown layer ${layer}")
    endif()
    if(NOT TARGET zv_${layer})
        add_library(zv_${layer} STATIC)
        target_include_directories(zv_${layer} PUBLIC ${CMAKE_SOURCE_DIR})
        target_compile_options(zv_${layer} PRIVATE ${ZV_WARNINGS} ${ZV_CODE_LAYOUT} -fno-exceptions -fno-rtti)
        set_property(GLOBAL APPEND PROPERTY ZV_DEFINED_LAYERS ${layer})
    endif()
    zv_resolve_sources(sources ${ARG_UNPARSED_ARGUMENTS})
    target_sources(zv_${layer} PRIVATE ${sources})
    zv_program_precompiled_headers(zv_${layer} ${ARG_WINDOWS} ${sources})
endfunction()

# Links each layer to the layers below it, and the lowest to the system.
function(zv_link_layers)
    get_property(defined GLOBAL PROPERTY ZV_DEFINED_LAYERS)
    set(below "")
    foreach(layer ${ZV_LAYERS})
        if(layer IN_LIST defined)
            if(below)
                target_link_libraries(zv_${layer} PUBLIC ${below})
            else()
                target_link_libraries(zv_${layer} PUBLIC ${ZV_WIN_LIBS})
            endif()
            list(PREPEND below zv_${layer})
        endif()
    endforeach()
endfunction()

function(zv_layer_targets out)
    set(targets "")
    foreach(layer ${ARGN})
        list(APPEND targets zv_${layer})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zv_resolve_sources out)
    set(result "")
    foreach(f ${ARGN})
        if(IS_ABSOLUTE ${f})
            list(APPEND result ${f})
        else()
            list(APPEND result ${CMAKE_CURRENT_LIST_DIR}/${f})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# What every test, fuzz and benchmark program and the test support share.
function(zv_test_program_options target)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    if(ZV_SANITIZE OR ZV_FUZZ)
        # The program's classes are built without type information, which
        # UBSan's vptr check would need to see into them from test code.
        target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
endfunction()

function(zv_support)
    cmake_parse_arguments(ARG "WINDOWS;BENCH;WINE_BENCH;GTEST;EVERY_TREE" "NAME" "SOURCES;LAYERS;LIBS" ${ARGN})
    if((ARG_WINDOWS OR ARG_WINE_BENCH) AND NOT ZV_WINDOWS)
        return()
    endif()
    if(NOT ARG_EVERY_TREE)
        if((ARG_BENCH AND NOT ZV_BENCH) OR (ZV_BENCH AND NOT ARG_BENCH))
            return()
        endif()
        if(ARG_GTEST AND (ZV_FUZZ OR ZV_BENCH))
            return()
        endif()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    add_library(${ARG_NAME} STATIC ${sources})
    if(ARG_WINE_BENCH)
        set_target_properties(${ARG_NAME} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_compile_options(${ARG_NAME} PRIVATE ${ZV_WARNINGS})
    zv_test_program_options(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PUBLIC ${layers} ${ARG_LIBS})
    if(ARG_GTEST)
        target_link_libraries(${ARG_NAME} PUBLIC gmock gtest)
    endif()
    # In the sanitizer tree these serve test programs only: test code. The
    # Windows trees' benchmarks link some of them, which keep their level.
    if(ARG_GTEST AND NOT ZV_WINDOWS)
        zv_test_code_options(${ARG_NAME})
    endif()
endfunction()

# One GoogleTest program and its CTest entry. In the lean 32-bit tree the
# excluded tests are filtered out and case files read with a stride; what
# runs as a subset is written to <tree>/subset-tests.txt.
function(zv_add_test_program name kind sources libs exclude stride note)
    add_executable(${name} ${sources})
    zv_test_code_options(${name})
    zv_test_precompiled_headers(${name} ${kind} ${sources})
    if(ZV_WINDOWS)
        # Reports of failed and skipped checks without OutputDebugString:
        # compiled once per tree, its object linked into every program (an
        # object library, so that the linker keeps the listener that nothing
        # calls by name).
        if(NOT TARGET zv_test_reports)
            add_library(zv_test_reports OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_reports.cpp)
            target_compile_options(zv_test_reports PRIVATE ${ZV_WARNINGS})
            zv_test_code_options(zv_test_reports)
            target_link_libraries(zv_test_reports PUBLIC gtest)
        endif()
        target_link_libraries(${name} PRIVATE zv_test_reports)
    endif()
    target_compile_options(${name} PRIVATE ${ZV_WARNINGS})
    zv_test_path(${name} ZV_TEST_DATA_DIR "${ZV_TEST_DATA_DIR}")
    zv_test_program_options(${name})
    target_link_libraries(${name} PRIVATE ${libs} gmock gtest_main ${ZV_WIN_LIBS})
    set(arguments "")
    if(ZV_LEAN_TREE AND exclude)
        string(JOIN ":" patterns ${exclude})
        set(arguments --gtest_filter=-${patterns})
        string(APPEND note " without ${patterns};")
    endif()
    add_test(NAME ${name} COMMAND ${name} ${arguments})
    if(ZV_WINDOWS)
        # An X display and a Wine desktop of its own (scripts/wine-run): no
        # other program of the parallel run takes its focus or its keys.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ZV_OWN_DESKTOP=1)
    endif()
    if(ZV_LEAN_TREE AND stride)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ZV_CASE_STRIDE=${stride})
        string(APPEND note " every ${stride}th case of each operation in the case files;")
    endif()
    if(note)
        file(APPEND ${CMAKE_BINARY_DIR}/subset-tests.txt "${name}:${note}\n")
    endif()
    zv_test_timeout(${name} ${ZV_TEST_TIMEOUT})
endfunction()

# Seconds a test program may run before CTest ends it and names it as timed
# out: a hang fails fast instead of holding the run. The value is for the
# native and win64 trees; the 32-bit tree gives three times as much, since
# its programs run through an emulator on some machines (scripts/emulation.sh),
# where one process start takes tens of seconds. zv_test(... TIMEOUT s) or
# zv_test_timeout(<test> s) for a program that needs more than the default.
set(ZV_TEST_TIMEOUT 300)
function(zv_test_timeout test seconds)
    if(NOT TEST ${test})
        return()
    endif()
    if(ZV_WINDOWS AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        math(EXPR seconds "${seconds} * 3")
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
endfunction()

# The group of the lean 32-bit tree that the test joins, or empty.
function(zv_win32_group_of test out)
    set(${out} "" PARENT_SCOPE)
    foreach(entry ${ZV_WIN32_GROUPS})
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 group)
        list(GET parts 1 members)
        string(REPLACE "," ";" members "${members}")
        if(test IN_LIST members)
            set(${out} ${group} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Keys, clicks, the cursor, the focus and the clipboard belong to the one
# desktop that every Windows test of a run shares: test programs that use
# them take one lock, so that none of them runs beside another.
function(zv_uses_desktop_input)
    if(NOT ZV_WINDOWS)
        return()
    endif()
    foreach(test ${ARGN})
        if(TARGET ${test})
            set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK zorvel_desktop_input)
            # scripts/run-tests runs such a program once more, alone, when
            # it fails beside other programs (see there).
            set_property(TEST ${test} APPEND PROPERTY LABELS desktop_input)
        endif()
    endforeach()
endfunction()

# The discovery listens on one fixed UDP port of the machine: test programs
# that bind it (the discovery's own socket cases, and every loader, which
# starts the discovery) take one lock, so that none of them finds it taken.
function(zv_uses_discovery_port)
    if(NOT ZV_WINDOWS)
        return()
    endif()
    foreach(test ${ARGN})
        if(TARGET ${test})
            set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK zorvel_discovery_port)
        endif()
    endforeach()
endfunction()

function(zv_test)
    cmake_parse_arguments(ARG "PURE;UNITY" "NAME;WIN32_CASE_STRIDE;TIMEOUT" "SOURCES;LAYERS;LIBS;WIN32_EXCLUDE" ${ARGN})
    if(ZV_FUZZ OR ZV_BENCH)
        return()
    endif()
    if(NOT ZV_WINDOWS AND NOT ARG_PURE)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    if(ZV_LEAN_TREE)
        zv_win32_group_of(${ARG_NAME} group)
        if(group)
            # Built and run with the rest of its group by zv_add_win32_groups.
            set_property(GLOBAL APPEND PROPERTY ZV_GROUP_${group}_MEMBERS ${ARG_NAME})
            set_property(GLOBAL APPEND PROPERTY ZV_GROUP_${group}_SOURCES ${sources})
            set_property(GLOBAL APPEND PROPERTY ZV_GROUP_${group}_LIBS ${layers} ${ARG_LIBS})
            set_property(GLOBAL APPEND PROPERTY ZV_GROUP_${group}_EXCLUDE ${ARG_WIN32_EXCLUDE})
            if(ARG_WIN32_CASE_STRIDE)
                set_property(GLOBAL PROPERTY ZV_GROUP_${group}_STRIDE ${ARG_WIN32_CASE_STRIDE})
            endif()
            return()
        endif()
    endif()
    if(ARG_PURE)
        set(kind PURE)
    else()
        set(kind WINDOWS)
    endif()
    zv_add_test_program(${ARG_NAME} ${kind} "${sources}" "${layers};${ARG_LIBS}" "${ARG_WIN32_EXCLUDE}"
        "${ARG_WIN32_CASE_STRIDE}" "")
    if(ARG_TIMEOUT)
        zv_test_timeout(${ARG_NAME} ${ARG_TIMEOUT})
    endif()
    if(ARG_UNITY)
        set_property(GLOBAL APPEND PROPERTY ZV_UNITY_PROGRAMS ${ARG_NAME})
    endif()
endfunction()

# The lean 32-bit tree's group programs, once every fragment has been read.
function(zv_add_win32_groups)
    if(NOT ZV_LEAN_TREE)
        return()
    endif()
    foreach(entry ${ZV_WIN32_GROUPS})
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 0 group)
        get_property(members GLOBAL PROPERTY ZV_GROUP_${group}_MEMBERS)
        if(NOT members)
            continue()
        endif()
        get_property(sources GLOBAL PROPERTY ZV_GROUP_${group}_SOURCES)
        get_property(libs GLOBAL PROPERTY ZV_GROUP_${group}_LIBS)
        get_property(exclude GLOBAL PROPERTY ZV_GROUP_${group}_EXCLUDE)
        get_property(stride GLOBAL PROPERTY ZV_GROUP_${group}_STRIDE)
        list(REMOVE_DUPLICATES sources)
        list(REMOVE_DUPLICATES libs)
        string(JOIN " " names ${members})
        zv_add_test_program(${group} PURE "${sources}" "${libs}" "${exclude}" "${stride}"
            " one program for ${names};")
    endforeach()
endfunction()

function(zv_fuzz)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LAYERS;LIBS" ${ARGN})
    if(NOT ZV_FUZZ)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    add_executable(${ARG_NAME} ${sources})
    zv_test_program_options(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${layers} ${ARG_LIBS})
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY ZV_FUZZ_TARGETS ${ARG_NAME})
endfunction()

# A benchmark of the win64 tree that `make bench` runs under Wine
# (scripts/run-benchmarks), listed in <tree>/wine-bench-targets.txt; never
# a CTest entry. It prints comparison lines as the native benchmarks do.
# Only `make bench` builds it (by that list): nothing of `make test` runs
# it, and the Windows trees' default build stays shorter.
function(zv_wine_bench)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LAYERS;LIBS" ${ARGN})
    if(NOT ZV_WINDOWS OR NOT CMAKE_SIZEOF_VOID_P EQUAL 8 OR ZV_BENCH OR ZV_FUZZ)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    add_executable(${ARG_NAME} EXCLUDE_FROM_ALL ${sources})
    target_compile_options(${ARG_NAME} PRIVATE ${ZV_WARNINGS})
    zv_test_program_options(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${layers} ${ARG_LIBS} ${ZV_WIN_LIBS})
    set_property(GLOBAL APPEND PROPERTY ZV_WINE_BENCH_TARGETS ${ARG_NAME})
endfunction()

# zv_wine_bench32(NAME <n> SOURCES <files...> LAYERS <layers...> [LIBS <libs>]
#                 [PLUGINS <dll targets>])
#   a benchmark of the 32-bit tree, beside zv_wine_bench: the plug-in DLLs
#   are 32-bit, so what times them runs there. Listed in
#   <tree>/wine-bench32-targets.txt; `make bench` builds them and
#   scripts/run-benchmarks runs them under `wine-run 32` in a prefix of
#   their own (bench-prefix-32). Both sides of a comparison run in the one
#   process, so the emulation does not skew the ratio. Left out of the
#   tree's default build, as zv_wine_bench is.
function(zv_wine_bench32)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LAYERS;LIBS;PLUGINS" ${ARGN})
    if(NOT ZV_WINDOWS OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR ZV_BENCH OR ZV_FUZZ)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    add_executable(${ARG_NAME} EXCLUDE_FROM_ALL ${sources})
    target_compile_options(${ARG_NAME} PRIVATE ${ZV_WARNINGS})
    zv_test_path(${ARG_NAME} ZV_PLUGIN_DIR "Z:${CMAKE_BINARY_DIR}/plugins")
    zv_test_program_options(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${layers} ${ARG_LIBS} ${ZV_WIN_LIBS})
    if(ARG_PLUGINS)
        add_dependencies(${ARG_NAME} ${ARG_PLUGINS})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZV_WINE_BENCH32_TARGETS ${ARG_NAME})
endfunction()

function(zv_bench)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LAYERS;LIBS" ${ARGN})
    if(NOT ZV_BENCH)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    zv_layer_targets(layers ${ARG_LAYERS})
    add_executable(${ARG_NAME} ${sources})
    zv_test_program_options(${ARG_NAME})
    target_link_libraries(${ARG_NAME} PRIVATE ${layers} ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY ZV_BENCH_TARGETS ${ARG_NAME})
endfunction()

# zv_plugin_icons(TARGET <dll target> ICONS <folder> RC <script>)
#   compiles a plug-in's own icons into its DLL: each <folder>/NNN.txt (16x16
#   text art, 16 standard colours) is drawn into NNN.ico by wavor4's
#   draw_icons.py, and the resource script names them by number. The
#   fragment calls enable_language(RC) first (a file-scope command).
function(zv_plugin_icons)
    cmake_parse_arguments(ARG "" "TARGET;ICONS;RC" "" ${ARGN})
    if(NOT TARGET ${ARG_TARGET})
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_ICONS}/*.txt)
    set(out ${CMAKE_BINARY_DIR}/plugins/${ARG_TARGET}-icons)
    set(icons "")
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        list(APPEND icons ${out}/${name}.ico)
    endforeach()
    set(script ${CMAKE_SOURCE_DIR}/plugins/wavor4/icons/draw_icons.py)
    add_custom_command(OUTPUT ${icons}
        COMMAND Python3::Interpreter ${script} ${out} ${sources}
        DEPENDS ${script} ${sources}
        COMMENT "Drawing ${ARG_TARGET}'s icons")
    set_source_files_properties(${ARG_RC} PROPERTIES OBJECT_DEPENDS "${icons}")
    target_sources(${ARG_TARGET} PRIVATE ${ARG_RC})
    target_include_directories(${ARG_TARGET} PRIVATE ${out})
endfunction()

# zv_plugin_dll(NAME <n> GENERATION <g> SOURCES <files...> [HOST <target>]
#               [DEFINITIONS <defs...>])
#   a 32-bit plug-in DLL (or, with HOST_LIBRARY, the stand-in host library
#   itself) of the 32-bit Windows tree, in <tree>/plugins/<g>/. It compiles
#   its generation's support library (plugins/common; for the generation
#   older, plugins/wavor2/support) into itself with global names
#   (ZV_PLUGIN_DLL), never a program layer; the runtime is linked in, so it
#   imports only KERNEL32, msvcrt and the host library it names (the
#   target HOST, whose output is quenlib.dll).
function(zv_plugin_dll)
    cmake_parse_arguments(ARG "HOST_LIBRARY" "NAME;GENERATION;HOST;OUTPUT_NAME" "SOURCES;DEFINITIONS" ${ARGN})
    if(NOT ZV_WINDOWS OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4 OR ZV_BENCH OR ZV_FUZZ)
        return()
    endif()
    zv_resolve_sources(sources ${ARG_SOURCES})
    # The older generation (wavor2 and its host) carries its own older
    # support library instead of plugins/common.
    if(ARG_GENERATION STREQUAL "older")
        set(support ${ZV_PLUGIN_OLDER_SOURCES})
    else()
        set(support ${ZV_PLUGIN_COMMON_SOURCES})
    endif()
    add_library(${ARG_NAME} SHARED ${sources} ${support})
    target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_definitions(${ARG_NAME} PRIVATE ZV_PLUGIN_DLL ${ARG_DEFINITIONS})
    if(ARG_HOST_LIBRARY)
        target_compile_definitions(${ARG_NAME} PRIVATE ZV_QUENLIB_BUILD)
    endif()
    target_compile_options(${ARG_NAME} PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
    target_link_options(${ARG_NAME} PRIVATE -static -static-libgcc -static-libstdc++)
    if(ARG_HOST)
        target_link_libraries(${ARG_NAME} PRIVATE ${ARG_HOST})
    endif()
    set(name ${ARG_NAME})
    if(ARG_OUTPUT_NAME)
        set(name ${ARG_OUTPUT_NAME})
    endif()
    set_target_properties(${ARG_NAME} PROPERTIES
        PREFIX "" OUTPUT_NAME ${name}
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/${ARG_GENERATION}
        ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/${ARG_GENERATION}/lib)
    set_property(GLOBAL APPEND PROPERTY ZV_PLUGIN_DLLS ${ARG_NAME})
endfunction()
