#include "config/ConfigurationMenu.h"

#include "base/AppState.h"
#include "config/ConfigurationModel.h"
#include "config/SensorConfiguration.h"
#include "toolkit/Popups.h"

namespace orvix {

namespace {

const QString kStartupFileName = QStringLiteral("StartupFile.cfg");

// A configuration that cannot be written is reported, naming the file and the
// reason; silence would look like success.
QString SaveFailedText(const QString& path, const QString& reason) {
    return QStringLiteral("The configuration could not be saved to\n%1\n%2").arg(path, reason);
}

// A configuration file that exists but cannot be used is reported, naming the
// file and the reason, before the defaults are taken; silence would let the next save
// overwrite it unnoticed.
QString UnusableFileText(const QString& path, const QString& reason) {
    return QStringLiteral("The configuration file\n%1\ncannot be used. %2.\n"
                          "Every configuration value is set to its default.")
        .arg(path, reason);
}

// The load and save dialog: in the program directory, "config.cfg" proposed, only *.cfg.
int ChooseConfigurationFile(FileDialogMode mode) {
    FileDialogOptions options;
    options.directory = proj_dir;
    options.defaultName = QStringLiteral("config.cfg");
    options.filter = QStringLiteral("*.cfg");
    options.title = QStringLiteral("config");
    options.mode = mode;
    options.restrictExtension = true;
    return FileSelectPopup(options, file_name);
}

} // namespace

void LoadConfigurationFileFromDisk() {
    QString problem; // a missing or unusable file gives the defaults
    if (LoadConfigurationFile(*configurationModel, file_name, &problem) == kIniFileUnusable)
        MessagePopup(QStringLiteral("ATTENTION!"), UnusableFileText(file_name, problem));
}

int SaveConfigurationFileToDisk() {
    QString reason;
    const bool saved = SaveConfigurationFile(*configurationModel, file_name, &reason) == 0;
    if (!saved)
        MessagePopup(QStringLiteral("ATTENTION!"), SaveFailedText(file_name, reason));
    return saved ? 1 : 0;
}

void MenuLoadConfiguration() {
    if (ChooseConfigurationFile(FileDialogMode::Load) <= 0)
        return;
    LoadConfigurationFileFromDisk();
    InitConfigurationPanel();
}

void MenuSaveConfiguration() {
    if (ChooseConfigurationFile(FileDialogMode::Save) > 0)
        SaveConfigurationFileToDisk();
}

void MenuSaveStartupConfiguration() {
    file_name = ProjectFile(kStartupFileName);
    if (SaveConfigurationFileToDisk())
        MessagePopup(QStringLiteral("INFO!"),
                     QStringLiteral("File has been saved as \nstartup configuration file."));
}

} // namespace orvix
