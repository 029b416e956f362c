# The window manager: placement and its settings' byte forms natively;
# the manager itself on a fake workspace over the MDI workspace on Windows.
set(zv_kwt_winmgr_sources window_placement_test.cpp launcher_core_test.cpp)
set(zv_kwt_winmgr_layers foundation kwtpure)
set(zv_kwt_winmgr_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_kwt_winmgr_sources window_manager_test.cpp launcher_test.cpp launcher_window_test.cpp)
    list(APPEND zv_kwt_winmgr_layers kwt)
    set(zv_kwt_winmgr_libs zv_support_gui)
endif()
zv_test(NAME kwt_winmgr_test UNITY PURE SOURCES ${zv_kwt_winmgr_sources} LAYERS ${zv_kwt_winmgr_layers}
    LIBS ${zv_kwt_winmgr_libs})
# The launcher column's cases hand a press on to the window under a screen
# point.
zv_uses_desktop_input(kwt_winmgr_test)
