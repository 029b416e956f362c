zv_fuzz(NAME address_book_fuzz SOURCES address_book_fuzz.cpp LAYERS app)
