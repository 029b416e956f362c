zv_add_sources(netpure
    secure_record.cpp)
