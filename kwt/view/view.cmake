# The views: the editors an object form places for its fields. They sit on
# the convertors, so they build in the views layer although they live beside
# the toolkit; the title bookkeeping and the value listeners are pure and
# run natively too.
zv_add_sources(views element_buffer.cpp field_states.cpp object_views.cpp value_listeners.cpp)
zv_add_sources(views WINDOWS
    bool_edit_view.cpp
    bool_view.cpp
    combo_view.cpp
    convertor_view.cpp
    enum_view.cpp
    field_switches.cpp
    field_title.cpp
    hide_passwords_value.cpp
    hyperlink_view.cpp
    ip_address_view.cpp
    multi_view.cpp
    num_bar_view.cpp
    opt_edit_view.cpp
    opt_view.cpp
    password_view.cpp
    radio_view.cpp
    script_view.cpp
    secret_edit_view.cpp
    secret_view.cpp
    small_set_view.cpp
    string_view.cpp
    text_edit_view.cpp
    tristate_view.cpp
    tuple_view.cpp
    wrapped_view.cpp)

# Compiled alone, not in the layer's shared units (cmake/program_units.cmake):
# each shares a file-local name (after it) with another source of the layer
# or with a header that another source includes.
zv_program_alone(
    opt_edit_view.cpp # isKeyTarget
)
