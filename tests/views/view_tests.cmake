# Skins and the views: one program. The reader of skin texts and the title
# bookkeeping are pure and run natively too; the views on real windows join
# it in the Windows builds, placed as the object forms place them and
# governed by the forms' condition groups.
set(zv_view_sources skin_test.cpp field_states_test.cpp object_views_test.cpp element_buffer_test.cpp)
set(zv_view_libs "")
if(ZV_WINDOWS)
    list(APPEND zv_view_sources text_view_test.cpp enum_view_test.cpp small_set_view_test.cpp multi_view_test.cpp test_form_test.cpp view_fixture.cpp
        bool_views_test.cpp linked_views_test.cpp optional_views_test.cpp address_view_test.cpp)
    set(zv_view_libs zv_support_gui)
endif()
# Compiled alone: a helper of its own has another source's helper's name.
zv_test_alone(object_views_test.cpp enum_view_test.cpp test_form_test.cpp bool_views_test.cpp)
zv_test(NAME view_test UNITY PURE SOURCES ${zv_view_sources} LAYERS gen LIBS ${zv_view_libs}
    WIN32_EXCLUDE "FieldStatesDeathTest.*")
zv_uses_desktop_input(view_test)
