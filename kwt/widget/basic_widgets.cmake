# The widgets and their shared conventions. Their arithmetic (scroll-bar
# geometry, static-box selection) is pure and builds natively too.
zv_add_sources(kwtpure
    scroll_geometry.cpp
    static_selection.cpp)
zv_add_sources(kwt WINDOWS
    clipboard_text.cpp
    framed_pane.cpp
    hyperlink_label.cpp
    label.cpp
    scroll_bar.cpp
    static_box.cpp
    static_text.cpp
    sunken_frame.cpp
    text_measure.cpp
    tooltip.cpp
    tooltip_tracker.cpp
    widget_event.cpp)
