zv_fuzz(NAME secure_login_fuzz
    SOURCES secure_login_fuzz.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_peer)
