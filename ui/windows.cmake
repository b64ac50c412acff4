# Units of the other windows.
list(APPEND CMQ_UI_SOURCES
  about_window.cpp
  color_editor.cpp
  export_dialog.cpp
  help_window.cpp
  import_command.cpp
  options_dialog.cpp
  script_text_edit.cpp
  script_window.cpp
  simple_edit.cpp
  wizard.cpp
  wizard_pages.cpp
)

# Shown by the About and Help windows.
set(CMQ_WEB_ADDRESS "https://chromamarquee.example.org" CACHE STRING "Web site of the program")
set(CMQ_CLAN_WEB_ADDRESS "https://clan.example.org" CACHE STRING "Web site of the author's clan")
set(CMQ_FORUM_ADDRESS "https://chromamarquee.example.org/forum" CACHE STRING "Forum of the program")
set(CMQ_EMAIL "contact@example.org" CACHE STRING "Contact e-mail address")
set(CMQ_MESSENGER "000000000" CACHE STRING "Contact messenger (ICQ) number")

list(APPEND CMQ_UI_DEFINITIONS
  CMQ_PROGRAM_TITLE="${PROJECT_NAME}"
  CMQ_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  CMQ_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  CMQ_VERSION_REVISION=${PROJECT_VERSION_PATCH}
  CMQ_WEB_ADDRESS="${CMQ_WEB_ADDRESS}"
  CMQ_CLAN_WEB_ADDRESS="${CMQ_CLAN_WEB_ADDRESS}"
  CMQ_FORUM_ADDRESS="${CMQ_FORUM_ADDRESS}"
  CMQ_EMAIL="${CMQ_EMAIL}"
  CMQ_MESSENGER="${CMQ_MESSENGER}"
)
