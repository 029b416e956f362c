zv_test(NAME secure_login_test UNITY PURE
    SOURCES
        mschap_test.cpp
        record_keys_test.cpp
        secure_login_test.cpp
        full_login_test.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_peer)
