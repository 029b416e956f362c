zv_test(NAME secure_proxy UNITY PURE
    SOURCES
        record_test.cpp
        proxy_fixture.cpp
        proxy_test.cpp
    LAYERS foundation crypto netpure
    LIBS zv_support_net zv_support_peer)
zv_test(NAME secure_session
    SOURCES
        secure_session_test.cpp
    LAYERS net
    LIBS zv_support_peer_client)
set_property(GLOBAL APPEND PROPERTY ZV_PEER_TESTS secure_session)
# The peer's fragment is read before this one and has already wired its list.
if(TARGET secure_session AND zv_peer_dependency AND NOT ZV_FUZZ AND NOT ZV_BENCH)
    add_dependencies(secure_session ${zv_peer_dependency})
    set_tests_properties(secure_session PROPERTIES FIXTURES_REQUIRED zv_peer)
    # Appended: the test program's own settings (its desktop) stay.
    set_property(TEST secure_session APPEND PROPERTY ENVIRONMENT ZV_PEER_PORT_FILE=${zv_peer_port_file})
endif()
