zv_fuzz(NAME secure_proxy_fuzz
    SOURCES secure_proxy_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_net)
