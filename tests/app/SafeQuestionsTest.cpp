// The safe side of the program's questions and defaults: a real output folder by default,
// No as the default answer where Yes loses data or a run, and Escape closing the popups.
#include "app/DataRecording.h"
#include "app/Shell.h"
#include "config/ComConfPanel.h"
#include "config/ConfigurationFile.h"
#include "config/ConfigurationModel.h"
#include "config/OutputPathConfPanel.h"
#include "config/ProdParaConfPanel.h"
#include "config/RecordConfPanel.h"
#include "config/SensConfPanel.h"
#include "monitor/MainPanel.h"
#include "monitor/RecordingSession.h"
#include "monitor/RunConfiguration.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"
#include "toolkit/Popups.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace orvix;

namespace {

class SafeQuestionsTest : public OrvixTest {
protected:
    void SetUp() override { ASSERT_EQ(StartProgram(), 0); }
    void TearDown() override { UnloadPanels(); }
};

} // namespace

// Outside Windows, the default folder is "records" under the home. The model and the output path
// panel show it from the start. It is created only when run settings are taken with saving on.
TEST_F(SafeQuestionsTest, TheDefaultOutputFolderIsTheRecordsFolderMadeWhenARunNeedsIt) {
#ifdef Q_OS_WIN
    EXPECT_EQ(DefaultOutputDirectory(), "D:");
#else
    const QString records = home.file(QStringLiteral("records"));
    EXPECT_EQ(DefaultOutputDirectory(), records);
    EXPECT_EQ(configurationModel->outputFile().directory, records);
    EXPECT_EQ(panels().outputpathconfpanel->directory->text(), records);
    EXPECT_FALSE(QFileInfo::exists(records)) << "nothing is made before it is needed";

    // Called only to make the folder if needed; the settings themselves are discarded.
    static_cast<void>(RunSettingsFrom(*configurationModel)); // saving is off: no folder
    EXPECT_FALSE(QFileInfo::exists(records));
    configurationModel->editOutputFile([](OutputFileConf& o) { o.saveData = 1; });
    static_cast<void>(RunSettingsFrom(*configurationModel));
    EXPECT_TRUE(QFileInfo(records).isDir());

    // A folder the operator chose is the operator's to make.
    const QString chosen = home.file(QStringLiteral("chosen"));
    // The same call with saving still on leaves a folder the operator chose uncreated.
    configurationModel->editOutputFile([&chosen](OutputFileConf& o) { o.directory = chosen; });
    static_cast<void>(RunSettingsFrom(*configurationModel));
    EXPECT_FALSE(QFileInfo::exists(chosen));
#endif
}

TEST_F(SafeQuestionsTest, ClosingTheMainWindowDuringARunAsksWithKeepRunningAsTheDefault) {
    // A run without sensors goes on until it is stopped; the window is closed during it.
    configurationModel->setRecMode({kRecordUntilStop, 1, 1});
    // trigger() blocks while the run lasts, so the closes are queued to run inside the run's event
    // loop.
    QTimer::singleShot(0, [this] {
        // Answer 0, the default, keeps the run going. Answer 1 on the second close stops it, and
        // trigger() then returns with two popups shown.
        popups.expect(QStringLiteral("ATTENTION!"), 0);
        panels().mainpanel->close();
        ASSERT_EQ(popups.shown().size(), 1);
        EXPECT_EQ(popups.shown()[0].kind, "confirm");
        EXPECT_EQ(popups.shown()[0].defaultAnswer, 0);
        EXPECT_TRUE(recordingSession->recording()) << "No keeps the run going";

        popups.expect(QStringLiteral("ATTENTION!"), 1);
        panels().mainpanel->close();
        EXPECT_FALSE(recordingSession->recording());
    });
    panels().mainpanel->itemRunStart->trigger();
    EXPECT_EQ(popups.shown().size(), 2);

    // Without a run the window closes without a question.
    popups.clear();
    panels().mainpanel->close();
    EXPECT_TRUE(popups.shown().isEmpty());
}

TEST_F(SafeQuestionsTest, TheQuestionWhetherToDeleteExistingFilesDefaultsToNo) {
    // Answer 0 means replaceExisting returns false, so existing files are kept; the default answer
    // is that same 0.
    const RunCallbacks callbacks = RecordingCallbacks();
    popups.expect(QStringLiteral("ATTENTION!"), 0);
    EXPECT_FALSE(callbacks.outputQuestions.replaceExisting(QStringLiteral("delete them?")));
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].defaultAnswer, 0);
}

TEST_F(SafeQuestionsTest, EscapeClosesThePopupsAndNeverTheMainWindow) {
    const struct {
        QWidget* popup;
        QWidget* focus;
        bool reminds; // the configuration popups remind the operator to save
    } cases[] = {
        {panels().sensconfpanel, panels().sensconfpanel->slot[1].name, true},
        {panels().outputpathconfpanel, panels().outputpathconfpanel->directory, true},
        {panels().recordconfpanel, panels().recordconfpanel->recordMode, true},
        {panels().prodparaconfpanel, panels().prodparaconfpanel->parameter[1], true},
        {panels().comconfpanel, panels().comconfpanel->portNumber, false},
    };
    // Escape pressed on a control inside each popup must hide that popup. For the configuration
    // popups it must also consume the expected INFO reminder, which pending() == 0 confirms. The
    // communication popup closes without one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup->windowTitle().toStdString());
        InstallPopup(c.popup);
        if (c.reminds)
            popups.expect(QStringLiteral("INFO!"));
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(c.popup->isVisible());
        EXPECT_EQ(popups.pending(), 0);
    }
    popups.clear();
    // Escape on the main window must neither close it nor raise any popup.
    QTest::keyClick(panels().mainpanel, Qt::Key_Escape);
    EXPECT_TRUE(panels().mainpanel->isVisible());
    EXPECT_TRUE(popups.shown().isEmpty());
}
