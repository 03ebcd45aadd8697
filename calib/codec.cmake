# The calibration table shared with the frame codec.
target_sources(orvix_core PRIVATE BiasTable.cpp)
