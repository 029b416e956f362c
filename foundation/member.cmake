zv_add_sources(foundation member.cpp member_type.cpp member_id.cpp)
