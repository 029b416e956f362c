# The object form's window-free rules: which buttons an object gets and what
# each command sends, asks and does to the window.
zv_add_sources(api form_buttons.cpp form_commands.cpp paged_choice.cpp sub_object_polls.cpp)
