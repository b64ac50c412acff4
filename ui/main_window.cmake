# Units of the main window.
list(APPEND CMQ_UI_SOURCES
  animation_player.cpp
  button_keys.cpp
  command_context.cpp
  edit_line_dialog.cpp
  file_commands.cpp
  line_commands.cpp
  main_commands.cpp
  main_menus.cpp
  main_window.cpp
  palette_panel.cpp
  preview_edit.cpp
  save_flow.cpp
  script_list_view.cpp
  script_document.cpp
  script_table_model.cpp
  toolbar_pictures.cpp
  unsaved_script.cpp
)
