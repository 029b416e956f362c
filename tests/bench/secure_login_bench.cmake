zv_bench(NAME secure_login_bench
    SOURCES secure_login_bench.cpp ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_bench)
