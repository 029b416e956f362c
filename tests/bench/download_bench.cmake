zv_bench(NAME download_bench SOURCES download_bench.cpp LAYERS app LIBS zv_support_bench)
