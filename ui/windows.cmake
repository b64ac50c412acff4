# Units of the other windows.
list(APPEND CMQ_UI_SOURCES)
