# Records of every built value class through the generic packer, against
# the same fields copied directly from message to message.
zv_bench(NAME value_slots_bench SOURCES value_slots_bench.cpp LAYERS foundation api gen LIBS zv_support_bench)
