target_sources(orvix_gui PRIVATE ParaPanel.cpp TeachTablePanel.cpp DataPanel.cpp GfPanel.cpp VecPanel.cpp)
