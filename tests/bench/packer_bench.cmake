zv_bench(NAME packer_bench SOURCES packer_bench.cpp ../objects/test_type.cpp LAYERS foundation api gen
    LIBS zv_support_bench)
if(TARGET packer_bench)
    # The test slots derive from program classes built without type information.
    set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/objects/test_type.cpp
        PROPERTIES COMPILE_OPTIONS -fno-rtti)
endif()
