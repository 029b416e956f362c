zv_add_sources(foundation message.cpp message_node.cpp message_fields.cpp message_wire.cpp message_dump.cpp
    buffer_writer.cpp)
