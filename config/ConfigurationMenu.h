// Loading and saving the configuration file, and the File menu's three commands.
#pragma once

namespace orvix {

// Loads the file named by `file_name` into the four configuration panels. A missing file,
// and every missing or malformed key, gives the defaults; so does a file that exists but
// cannot be used (a folder, a FIFO or device, too large, unreadable), which is reported in
// an "ATTENTION!" popup naming it and the reason. Callers run InitConfigurationPanel()
// right after.
void LoadConfigurationFileFromDisk();

// Saves the four configuration panels into the file named by `file_name`. 1 when saved;
// 0 when the file could not be written, which is reported in an "ATTENTION!" popup and
// leaves a previous file of that name as it was.
int SaveConfigurationFileToDisk();

// The File menu: load configuration, save configuration, save as startup configuration.
void MenuLoadConfiguration();
void MenuSaveConfiguration();
void MenuSaveStartupConfiguration();

} // namespace orvix
