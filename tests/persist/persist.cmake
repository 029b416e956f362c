# The file format is pure and runs natively too; the saving through a
# temporary file is Windows-only and joins the same program there.
set(zv_persist_sources persist_test.cpp)
set(zv_persist_layers foundation crypto kwtpure)
if(ZV_WINDOWS)
    list(APPEND zv_persist_sources persist_save_test.cpp)
    list(APPEND zv_persist_layers kwt)
endif()
zv_test(NAME persist_test PURE SOURCES ${zv_persist_sources} LAYERS ${zv_persist_layers})
