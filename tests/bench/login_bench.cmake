# The Windows side of the login benchmark (scripts/run-login-bench): the
# program's sinks on local files, its Legacy Mode setting, and the loader's
# form with "Open In New Window" and its Connect. Built in the
# 64-bit tree, where the benchmark runs the program; only `make bench`
# builds it.
if(ZV_WINDOWS AND NOT ZV_FUZZ AND NOT ZV_BENCH AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_executable(zv_login_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/login_bench.cpp)
    target_compile_options(zv_login_bench PRIVATE ${ZV_WARNINGS} -fno-exceptions -fno-rtti)
    target_include_directories(zv_login_bench PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(zv_login_bench PRIVATE zv_app zv_support_wine_bench)
endif()
