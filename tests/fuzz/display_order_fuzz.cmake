zv_fuzz(NAME display_order_fuzz SOURCES display_order_fuzz.cpp LAYERS foundation kwtpure)
