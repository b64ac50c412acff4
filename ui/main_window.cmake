# Units of the main window.
list(APPEND CMQ_UI_SOURCES)
