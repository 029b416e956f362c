zv_fuzz(NAME secure_proxy_fuzz
    SOURCES secure_proxy_fuzz.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_net zv_support_peer)
