# Graphs: the models and the picture's arithmetic are pure and run natively;
# the models format values with the convertors, so graphs build in the views
# layer beside the toolkit.
zv_add_sources(views array_graph_model.cpp graph_geometry.cpp graph_labels.cpp packed_records.cpp
    sliding_graph_model.cpp)
zv_add_sources(views WINDOWS graph_legend.cpp graph_window.cpp)
