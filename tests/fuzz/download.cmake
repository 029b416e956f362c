zv_fuzz(NAME download_list_fuzz SOURCES download_list_fuzz.cpp LAYERS app)
zv_fuzz(NAME download_name_fuzz SOURCES download_name_fuzz.cpp LAYERS app)
zv_fuzz(NAME download_gzip_fuzz SOURCES download_gzip_fuzz.cpp LAYERS app)
zv_fuzz(NAME download_fetch_fuzz SOURCES download_fetch_fuzz.cpp LAYERS app LIBS zv_support_net)
