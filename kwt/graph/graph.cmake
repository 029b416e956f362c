# Graphs: the models are pure and run natively; they format values with the
# convertors, so they build in the views layer beside the toolkit.
zv_add_sources(views array_graph_model.cpp graph_labels.cpp packed_records.cpp sliding_graph_model.cpp)
