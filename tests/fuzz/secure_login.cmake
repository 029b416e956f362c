zv_fuzz(NAME secure_login_fuzz
    SOURCES secure_login_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/peer/peer_login.cpp
    LAYERS foundation crypto netpure)
