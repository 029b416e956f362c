zv_test(NAME legacy_session_test UNITY PURE
    SOURCES
        legacy_exchange_test.cpp
        legacy_record_test.cpp
        legacy_session_test.cpp
        legacy_device.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_routing zv_support_peer)
if(TARGET legacy_session_test)
    target_include_directories(legacy_session_test PRIVATE ${ZV_TFM_INCLUDE})
endif()

# Over TCP against the device peer's own legacy side.
zv_test(NAME legacy_peer_session
    SOURCES
        legacy_peer_test.cpp
    LAYERS net
    LIBS zv_support_peer_client)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS legacy_peer_session)
