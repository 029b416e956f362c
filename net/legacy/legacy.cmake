zv_add_sources(netpure
    legacy_config.cpp
    legacy_crypto_filter.cpp
    legacy_exchange.cpp
    legacy_record.cpp)
# The exchange's modular exponentiation comes from TomsFastMath.
target_include_directories(zv_netpure PRIVATE ${ZV_TFM_INCLUDE})
target_link_libraries(zv_netpure PUBLIC ${ZV_TFM})
zv_add_sources(net WINDOWS
    create_legacy_crypto_filter.cpp)
