# The streams, with the log stream, and the debug switches that ask for
# extra log lines.
zv_add_sources(foundation stream.cpp debug_trace.cpp)
