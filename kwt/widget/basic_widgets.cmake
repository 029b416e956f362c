# The widgets and their shared conventions. Their arithmetic (scroll-bar
# geometry, static-box selection, meter and number-bar scales) is pure and
# builds natively too.
zv_add_sources(kwtpure
    meter_segments.cpp
    number_bar_scale.cpp
    scroll_geometry.cpp
    static_selection.cpp)
zv_add_sources(kwt WINDOWS
    check_box.cpp
    clipboard_text.cpp
    compact_buttons.cpp
    framed_pane.cpp
    header.cpp
    hyperlink_label.cpp
    label.cpp
    meter.cpp
    number_bar.cpp
    scroll_bar.cpp
    separator.cpp
    static_box.cpp
    static_text.cpp
    sunken_frame.cpp
    text_measure.cpp
    tooltip.cpp
    tooltip_tracker.cpp
    widget_event.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    scroll_bar.cpp # arrowIcon
    header.cpp # clampLength
    static_box.cpp # ctrlHeld
)
