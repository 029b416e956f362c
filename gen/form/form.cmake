# The object form window: a descriptor type's views laid out in rows and tab
# pages beside the button column. Where no windows are built an object opens
# no form.
zv_add_sources(gen WINDOWS add_view_to_pane.cpp collapsible_section.cpp comment_editor.cpp object_grid_panes.cpp object_pane.cpp object_window.cpp owner_changes.cpp paged_window.cpp status_field_view.cpp)
# The condition and switch groups and the grid are window-free and tested natively.
zv_add_sources(gen condition_group.cpp object_grid.cpp switch_group.cpp)
if(NOT ZV_WINDOWS)
    zv_add_sources(gen object_form_native.cpp)
endif()
