# Skins: the reader of skin texts and the lookups, natively and in both Wine
# builds.
zv_test(NAME skin_test PURE SOURCES skin_test.cpp LAYERS views)
