# A table's rows command checked with 100k rows selected, against the same
# check with 3 selected.
zv_bench(NAME command_slots_bench SOURCES command_slots_bench.cpp LAYERS foundation kwtpure api gen
    LIBS zv_support_bench)
