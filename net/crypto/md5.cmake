# MD5 for the legacy challenge login; its vectors run in the crypto test's hash table.
zv_add_sources(crypto md5.cpp)
