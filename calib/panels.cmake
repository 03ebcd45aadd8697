# Calibration pages, calibration graph and its axis scaling window.
target_sources(orvix_gui PRIVATE
    CalibPanel1.h
    CalibPanel1.cpp
    CalibPanel2.h
    CalibPanel2.cpp
    CalibPanel3.h
    CalibPanel3.cpp
    ScaleAxisPanel.h
    ScaleAxisPanel.cpp
)
