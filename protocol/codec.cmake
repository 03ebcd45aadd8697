# Frame building and decoding.
target_sources(orvix_core PRIVATE FrameCodec.cpp)
