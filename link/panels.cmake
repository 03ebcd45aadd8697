target_sources(orvix_gui PRIVATE InterfacePanel.cpp)
