zv_add_sources(netpure
    login_config.cpp
    mschap.cpp
    record_keys.cpp
    hash_to_point.cpp
    secure_login.cpp)
