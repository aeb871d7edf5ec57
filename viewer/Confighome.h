#pragma once
// Where the viewer keeps its settings file and chart layouts: one folder per user, the same
// whichever folder the program is started from.
#include <string>

// OSTRILO_CONFIG_DIR when set; else $XDG_CONFIG_HOME/ostrilo when that is an absolute path; else
// ~/.config/ostrilo.
std::string ConfigFolder();

// The settings file "Ostrilo.ini" in ConfigFolder().
std::string DefaultSettingsPath();

// A first start: makes the settings file (and its folder) from the built-in defaults when it is
// missing; an existing file is left as it is. False when it neither exists nor can be made.
bool PrepareSettingsFile(const std::string& path);

// Per-user settings the toolkit keeps for the program (the chart editor's options, the file dialogs'
// last folders) go to the folder of the settings file too.
void KeepToolkitSettingsBeside(const std::string& settingsPath);

// The settings file a first start gets.
extern const char* const DefaultSettingsText;
