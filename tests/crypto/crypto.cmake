zv_test(NAME crypto_test PURE
    SOURCES
        block_cipher_test.cpp
        file_stream_test.cpp
        hash_test.cpp
        hmac_test.cpp
        record_test.cpp
        shared_utility_test.cpp
        stream_cipher_test.cpp
    LAYERS foundation crypto)
