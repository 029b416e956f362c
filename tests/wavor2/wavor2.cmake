# wavor2's own support library, natively and in every tree (in the lean
# 32-bit tree it shares the program plugin_suites).
zv_test(NAME wavor2_support_test PURE
    SOURCES wavor2_support_test.cpp
    LAYERS foundation LIBS zv_plugin_older)

zv_fuzz(NAME wavor2_message_fuzz SOURCES wavor2_message_fuzz.cpp LIBS zv_plugin_older)
