#pragma once

// Warnings of the viewer: input errors, settings-file errors, bad time stamps. Each one is echoed
// to stderr and shown in a modal box captioned "Предупреждение!" (through ui::ShowMessageBox, so
// tests and the batch mode never wait for a dialog). The batch mode switches them off entirely.

// Formats printf-style; does nothing for a NULL format or while warnings are off.
void ShowWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetWarningsEnabled(bool on);
bool GetWarningsEnabled();

// The caption of the warning box.
extern const char* const WarningCaption;
