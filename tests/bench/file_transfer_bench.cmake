# Uploads and downloads of the file jobs against the device peer, beside the
# same bytes over plain Winsock TCP to the peer's sink port; the peer is
# started by scripts/run-benchmarks and named in ZV_PEER_PORT_FILE.
zv_wine_bench(NAME file_transfer_bench SOURCES file_transfer_bench.cpp LAYERS app
    LIBS zv_support_wine_bench zv_support_peer_client psapi)
