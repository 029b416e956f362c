zv_add_sources(views
    convertor_texts.cpp
    counted_address.cpp
    device_clock.cpp
    hide_passwords.cpp
    joined_notifier.cpp
    mac_address_convertor.cpp
    number_convertors.cpp
    number_format.cpp
    number_reader.cpp
    text_convertors.cpp
    text_order.cpp
    version_word.cpp)
zv_add_sources(views
    cenum.cpp
    enum_adapters.cpp
    enum_convertors.cpp
    enum_lookup.cpp
    enum_node_reader.cpp)
zv_add_sources(views
    accessors.cpp
    array_convertor.cpp
    composite_convertors.cpp
    range_convertors.cpp
    rate_convertors.cpp)
zv_add_sources(views
    calendar.cpp
    convertor_timers.cpp
    scan_text.cpp
    time_convertors.cpp)
zv_add_sources(views
    address_convertors.cpp
    ip4_text.cpp)
zv_add_sources(views
    address_spec.cpp
    routing_convertors.cpp)
zv_add_sources(views
    address_filters.cpp
    filter_operators.cpp
    value_filters.cpp
    wrapper_filters.cpp)
zv_add_sources(views value_icons.cpp)
zv_add_sources(views WINDOWS value_icon_lookup.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    address_filters.cpp # Bytes, appendCodes
    mac_address_convertor.cpp # Bytes
    text_convertors.cpp # Bytes
    device_clock.cpp # installed
    hide_passwords.cpp # installed
    number_convertors.cpp # u32At
    time_convertors.cpp # u32At
    enum_node_reader.cpp # textCopy
    value_filters.cpp # BoolPredicate
)
