# The address history: its file (core) and the two lists that show it (gui).
target_sources(orvix_core PRIVATE AddressHistoryFile.cpp)
target_sources(orvix_gui PRIVATE AddressHistory.cpp)
