vandrel_add_test(tst_shippeddata SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shippeddata.cpp LIBS vandrel_data)
