zv_wine_bench(NAME upgrade_download_bench SOURCES upgrade_download_bench.cpp LAYERS app
    LIBS zv_support_wine_bench)
