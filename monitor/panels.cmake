# Monitoring views of the sensor slots.
target_sources(orvix_gui PRIVATE
    SensorViewPanel.h
    SensorViewPanel.cpp
)
