zv_wine_bench(NAME address_book_bench SOURCES address_book_bench.cpp LAYERS app LIBS zv_support_wine_bench)
