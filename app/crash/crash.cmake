#The crash report : its text, its framing on the device's byte stream and the
#order of its sections; the exception filter that fills it from a dying
#process comes on top of this pure core.
zv_add_sources(app crash_report.cpp crash_sections.cpp)
zv_add_sources(app WINDOWS crash_filter.cpp)
