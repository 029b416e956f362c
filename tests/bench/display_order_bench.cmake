zv_bench(NAME display_order_bench SOURCES display_order_bench.cpp LAYERS foundation kwtpure LIBS zv_support_bench)
