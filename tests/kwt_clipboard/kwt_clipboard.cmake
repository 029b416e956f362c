# The width rule of the handle formats also runs natively; under Wine it is
# part of the one clipboard program, so that each build starts one process
# (plus the second instance that the cross-process tests start themselves).
if(NOT ZV_WINDOWS)
    zv_test(NAME kwt_clipboard_pure_test PURE SOURCES handle_bytes_test.cpp LAYERS kwtpure)
endif()
zv_test(NAME kwt_clipboard_test UNITY
    SOURCES
        activex_test.cpp
        clipboard_fixtures.cpp
        clipboard_test.cpp
        data_object_test.cpp
        drag_drop_test.cpp
        handle_bytes_test.cpp
        other_process.cpp
        test_control.cpp
        test_main.cpp
    LAYERS kwt
    LIBS zv_support_gui)
zv_uses_desktop_input(kwt_clipboard_test)
