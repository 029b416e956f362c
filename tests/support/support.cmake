# Test support built once per tree: test, fuzz and benchmark programs link
# these instead of compiling shared sources by path.

# Connections, loopers and the plain proxy in memory, for what sits on a
# connection.
zv_support(NAME zv_support_net
    SOURCES memory_connection.cpp plain_proxy.cpp
    LAYERS netpure)

# The comparison line of the benchmarks that run under Wine.
zv_support(NAME zv_support_wine_bench WINDOWS
    SOURCES bench_report.cpp
    LAYERS foundation)

# Windows tests: an off-screen canvas, the pump, the screenshot taker and a
# real drag driven through the system.
zv_support(NAME zv_support_gui WINDOWS
    SOURCES dib_canvas.cpp gui_pump.cpp screenshot.cpp system_drag.cpp
    LAYERS kwt)

# The comparison line of every benchmark and the runs' seconds.
zv_support(NAME zv_support_bench BENCH
    SOURCES bench_report.cpp bench_seconds.cpp
    LIBS benchmark pthread)

# A table row source with records by id and its events, key columns and
# predicates, for the table's tests.
zv_support(NAME zv_support_table
    SOURCES fake_table_source.cpp
    LAYERS kwtpure)
# The same for the benchmarks (the bench tree builds no test support).
zv_support(NAME zv_support_table_bench BENCH
    SOURCES fake_table_source.cpp
    LAYERS kwtpure)
