# The peer's descriptor set generator is built in, so the benchmark reads
# the same set that the peer serves.
zv_bench(NAME descriptor_engine_bench SOURCES descriptor_engine_bench.cpp ../peer/file_set.cpp ../peer/descriptor_text.cpp
    LAYERS foundation api gen LIBS zv_support_bench ${ZV_ZLIB})
