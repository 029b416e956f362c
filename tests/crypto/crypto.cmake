zv_test(NAME crypto_test UNITY PURE
    SOURCES
        block_cipher_test.cpp
        file_stream_test.cpp
        hash_test.cpp
        hmac_test.cpp
        record_test.cpp
        shared_utility_test.cpp
        stream_cipher_test.cpp
    LAYERS foundation crypto
    # A death test starts a second process, and a megabyte through the cipher
    # adds nothing to the width checks that the vectors already make.
    WIN32_EXCLUDE CfbDeathTest.* FileStreams.LargeCipherWriteGoesThroughInPieces)
