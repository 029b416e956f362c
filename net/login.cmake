zv_add_sources(netpure
    login_config.cpp
    mschap.cpp
    record_keys.cpp
    base_point_table.cpp
    hash_to_point.cpp
    secure_login.cpp)
