zv_add_sources(netpure
    activity_meter.cpp
    crash_report_socket.cpp
    frame_inbox.cpp
    frame_reader.cpp
    frame_writer.cpp
    socket_error_text.cpp)
