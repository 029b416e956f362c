zv_bench(NAME secure_login_bench
    SOURCES secure_login_bench.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_bench zv_support_peer)
