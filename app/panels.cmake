target_sources(orvix_gui PRIVATE MainPanel.cpp ToolMainPanel.cpp PanelWidgets.cpp)
