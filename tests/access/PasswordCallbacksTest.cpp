// The configuration password as the operator meets it: the program started in a temporary
// program directory, the Password menu chosen, the popups typed into.
#include "access/ChangePwPanel.h"
#include "access/PasswordFile.h"
#include "access/PasswordPanel.h"
#include "access/PasswordState.h"
#include "app/Shell.h"
#include "monitor/MainPanel.h"
#include "tests/support/TempHome.h"
#include "toolkit/Panels.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace orvix;

namespace {

// Popup texts are compared whole, including the space and line break inside them.
const QString kAttention = QStringLiteral("ATTENTION!");
const QString kWrongPassword = QStringLiteral("Wrong password. \nPlease try again.");
const QString kConfirmFailed = QStringLiteral("Confirm password failed. \nPlease try again.");
// The shipped installation default, copied beside the test program by the build.
const QString kDefault = QStringLiteral("7294615830");

// Each test starts the program itself. TearDown unloads the panels so that a following start
// builds them again.
class PasswordTest : public OrvixTest {
protected:
    void TearDown() override { UnloadPanels(); }

    // A failed start stops only this helper, so callers check the result of ASSERT_EQ through the
    // test's own failure.
    void Start() { ASSERT_EQ(StartProgram(), 0); }
    void Restart() {
        UnloadPanels();
        Start();
    }

    // The text of the most recent popup, or empty when none was shown.
    QString LastMessage() const {
        return popups.shown().isEmpty() ? QString() : popups.shown().last().text;
    }
    QString PasswordFile() const { return home.file(QLatin1String(kPasswordFileName)); }

    // File, Configuration and Tools must be enabled together. This checks that and returns their
    // common state, which tells locked from unlocked.
    static bool ConfigurationMenusUsable() {
        const bool file = panels().mainpanel->menuFile->menuAction()->isEnabled();
        EXPECT_EQ(panels().mainpanel->menuConfiguration->menuAction()->isEnabled(), file);
        EXPECT_EQ(panels().mainpanel->menuTools->menuAction()->isEnabled(), file);
        return file;
    }
    // The lock item and the enter-password item must agree. Their common state shows whether
    // protection is on.
    static bool LockItemsUsable() {
        EXPECT_EQ(panels().mainpanel->itemLock->isEnabled(),
                  panels().mainpanel->itemEnterPassword->isEnabled());
        return panels().mainpanel->itemLock->isEnabled();
    }
    // Running, printing, viewing and the change item stay usable in every state.
    static void ExpectOthersUsable() {
        for (QMenu* menu : {panels().mainpanel->menuRun, panels().mainpanel->menuPrint,
                            panels().mainpanel->menuView, panels().mainpanel->menuPassword})
            EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->accessibleName().toStdString();
        EXPECT_TRUE(panels().mainpanel->itemChangePassword->isEnabled());
    }

    // Return is what submits the popup, so typing alone would not.
    static void Type(QLineEdit* field, const QString& text) {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Opens the password popup through its menu item, the way the operator does, and enters the
    // password.
    static void Unlock(const QString& password) {
        panels().mainpanel->itemEnterPassword->trigger();
        Type(panels().passwordpanel->password, password);
    }
    // Opens the change popup and confirms the old password.
    static void OpenChange(const QString& oldPassword) {
        panels().mainpanel->itemChangePassword->trigger();
        Type(panels().changepwpanel->oldPassword, oldPassword);
    }
    // A click toggles the box, so it is clicked only when it differs from the wanted state.
    static void SetProtection(bool on) {
        if (panels().changepwpanel->enableProtection->isChecked() != on)
            QTest::mouseClick(panels().changepwpanel->enableProtection, Qt::LeftButton);
    }
    static void Save(const QString& newPassword, const QString& confirmation) {
        panels().changepwpanel->newPassword->setText(newPassword);
        panels().changepwpanel->confirmPassword->setText(confirmation);
        QTest::mouseClick(panels().changepwpanel->buttonSave, Qt::LeftButton);
    }
    // The new password field, the confirmation field, the protection box and the save button must
    // be enabled together. Returns their common state.
    static bool ChangeControlsUsable() {
        const bool usable = panels().changepwpanel->newPassword->isEnabled();
        EXPECT_EQ(panels().changepwpanel->confirmPassword->isEnabled(), usable);
        EXPECT_EQ(panels().changepwpanel->enableProtection->isEnabled(), usable);
        EXPECT_EQ(panels().changepwpanel->buttonSave->isEnabled(), usable);
        return usable;
    }
    // Protection on with `password`, saved, and the program started again: locked.
    void StartLockedWith(const QString& password) {
        Start();
        OpenChange(kDefault);
        SetProtection(true);
        Save(password, password);
        Restart();
        ASSERT_FALSE(ConfigurationMenusUsable());
    }
};

// With no file the configuration menus work, the lock items are dimmed, and the change popup opens
// with the default.
TEST_F(PasswordTest, WithoutAFileTheStationIsUnlockedAndTheDefaultIsTheOldPassword) {
    Start();
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_FALSE(LockItemsUsable());
    ExpectOthersUsable();
    EXPECT_FALSE(QFile::exists(PasswordFile()));

    OpenChange(kDefault);
    EXPECT_TRUE(panels().changepwpanel->isVisible());
    EXPECT_TRUE(ChangeControlsUsable());
    EXPECT_FALSE(panels().changepwpanel->enableProtection->isChecked());
}

// An empty new password keeps the old one and only turns protection on. After a restart the
// default unlocks, and the lock item locks again.
TEST_F(PasswordTest, ProtectionSavedWithAnEmptyNewPasswordStartsLockedWithTheSamePassword) {
    Start();
    OpenChange(kDefault);
    SetProtection(true);
    // Ticking takes effect at once, before saving.
    EXPECT_FALSE(ConfigurationMenusUsable());
    EXPECT_TRUE(LockItemsUsable());
    // Both fields are empty, so the password stays the default.
    Save(QString(), QString());
    EXPECT_FALSE(panels().changepwpanel->isVisible());
    EXPECT_TRUE(QFile::exists(PasswordFile()));

    Restart();
    EXPECT_FALSE(ConfigurationMenusUsable());
    EXPECT_TRUE(LockItemsUsable());
    ExpectOthersUsable();
    EXPECT_TRUE(panels().changepwpanel->enableProtection->isChecked());

    Unlock(kDefault);
    EXPECT_FALSE(panels().passwordpanel->isVisible());
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_TRUE(LockItemsUsable());

    panels().mainpanel->itemLock->trigger();
    EXPECT_FALSE(ConfigurationMenusUsable());
}

// The accessibility toggle action must tick and untick the box, with the same effect on the menus
// as a click.
TEST_F(PasswordTest, TheProtectionBoxAnswersTheAccessibilityToggleActionLikeAClick) {
    Start();
    OpenChange(kDefault);
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(panels().changepwpanel->enableProtection);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(panels().changepwpanel->enableProtection->isChecked());
    EXPECT_FALSE(ConfigurationMenusUsable());
    EXPECT_TRUE(LockItemsUsable());
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_FALSE(LockItemsUsable());
}

// A wrong password shows the popup once, and the password popup stays open for another try.
TEST_F(PasswordTest, AWrongPasswordKeepsThePopupAndTheLock) {
    StartLockedWith(QStringLiteral("Line-7"));
    popups.expect(kAttention);
    Unlock(QStringLiteral("Line-8"));
    EXPECT_EQ(LastMessage(), kWrongPassword);
    EXPECT_TRUE(panels().passwordpanel->isVisible());
    EXPECT_FALSE(ConfigurationMenusUsable());

    // Typed into the popup that is still open, not through the menu again.
    Type(panels().passwordpanel->password, QStringLiteral("Line-7"));
    EXPECT_FALSE(panels().passwordpanel->isVisible());
    EXPECT_TRUE(ConfigurationMenusUsable());
}

TEST_F(PasswordTest, OnlyTheExactPasswordUnlocks) {
    StartLockedWith(QStringLiteral("Gloss-Line7"));
    // Case changes, one character short or extra, a leading or trailing space, and the empty
    // string must all be refused.
    for (const char* wrong : {"gloss-line7", "GLOSS-LINE7", "Gloss-Line", "Gloss-Line77",
                              "Gloss-Line7 ", " Gloss-Line7", ""}) {
        popups.expect(kAttention);
        Unlock(QString::fromUtf8(wrong));
        EXPECT_FALSE(ConfigurationMenusUsable()) << '"' << wrong << '"';
        EXPECT_TRUE(panels().passwordpanel->isVisible());
    }
    Unlock(QStringLiteral("Gloss-Line7"));
    EXPECT_TRUE(ConfigurationMenusUsable());
}

// The first nine characters of the default are one short, so they must be refused.
TEST_F(PasswordTest, AWrongOldPasswordEmptiesTheFieldsAndKeepsTheRestDimmed) {
    Start();
    OpenChange(kDefault);
    ASSERT_TRUE(ChangeControlsUsable());
    // Typed beforehand so the test can see that a wrong old password clears this field too.
    panels().changepwpanel->newPassword->setText(QStringLiteral("half typed"));
    popups.expect(kAttention);
    Type(panels().changepwpanel->oldPassword, kDefault.left(9));
    EXPECT_EQ(LastMessage(), kWrongPassword);
    EXPECT_FALSE(ChangeControlsUsable());
    EXPECT_TRUE(panels().changepwpanel->oldPassword->text().isEmpty());
    EXPECT_TRUE(panels().changepwpanel->newPassword->text().isEmpty());
    EXPECT_TRUE(panels().changepwpanel->isVisible());
}

TEST_F(PasswordTest, AConfirmationThatDiffersChangesNothing) {
    Start();
    OpenChange(kDefault);
    SetProtection(true);
    popups.expect(kAttention);
    // The two entries differ only in letter O against digit zero.
    Save(QStringLiteral("New-One"), QStringLiteral("New-0ne"));
    EXPECT_EQ(LastMessage(), kConfirmFailed);
    EXPECT_TRUE(panels().changepwpanel->newPassword->text().isEmpty());
    EXPECT_TRUE(panels().changepwpanel->confirmPassword->text().isEmpty());
    EXPECT_TRUE(panels().changepwpanel->isVisible());
    // Nothing reaches the disk, and the password held in memory is still the default.
    EXPECT_FALSE(QFile::exists(PasswordFile()));
    EXPECT_TRUE(VerifyPassword(passWord, kDefault));
}

// Unticking protection unlocks at once and is saved with a new password. After a restart the old
// password is refused and the new one opens the popup.
TEST_F(PasswordTest, ANewPasswordReplacesTheOldOneAndClearingTheBoxUnlocksForGood) {
    StartLockedWith(QStringLiteral("Station-4"));
    OpenChange(QStringLiteral("Station-4"));
    EXPECT_TRUE(panels().changepwpanel->enableProtection->isChecked());
    SetProtection(false);
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_FALSE(LockItemsUsable());
    Save(QStringLiteral("Station-5"), QStringLiteral("Station-5"));

    Restart();
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_FALSE(panels().changepwpanel->enableProtection->isChecked());
    popups.expect(kAttention);
    // The old password fails, with the popup expected; the new one then opens the change controls.
    OpenChange(QStringLiteral("Station-4"));
    OpenChange(QStringLiteral("Station-5"));
    EXPECT_TRUE(ChangeControlsUsable());
}

// A file with arbitrary text gives exactly one popup at start, and the station runs unlocked with
// the default.
TEST_F(PasswordTest, ADamagedFileIsReportedOnceAndLeavesTheStationUnlocked) {
    {
        QFile file(PasswordFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a password file\r\n");
    }
    popups.expect(kAttention);
    Start();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_TRUE(popups.shown().first().text.contains(QLatin1String("damaged")));
    EXPECT_TRUE(ConfigurationMenusUsable());
    EXPECT_FALSE(LockItemsUsable());
    OpenChange(kDefault);
    EXPECT_TRUE(ChangeControlsUsable());
}

// With the file gone, the next start is unprotected and the default is accepted again.
TEST_F(PasswordTest, DeletingTheFileGivesTheDefaultAndProtectionOff) {
    StartLockedWith(QStringLiteral("Gone-Soon"));
    ASSERT_TRUE(QFile::remove(PasswordFile()));
    Restart();
    EXPECT_TRUE(ConfigurationMenusUsable());
    OpenChange(kDefault);
    EXPECT_TRUE(ChangeControlsUsable());
}

// A failed write is reported, the change popup stays, and the password in memory is unchanged.
TEST_F(PasswordTest, AFileThatCannotBeWrittenIsReportedAndKeepsThePopupOpen) {
    Start();
    // A folder where the file should be: it cannot be replaced.
    ASSERT_TRUE(QDir(home.path()).mkdir(QLatin1String(kPasswordFileName)));
    OpenChange(kDefault);
    popups.expect(kAttention);
    Save(QStringLiteral("Other"), QStringLiteral("Other"));
    EXPECT_TRUE(LastMessage().contains(QLatin1String("cannot be written")));
    EXPECT_TRUE(panels().changepwpanel->isVisible());
    EXPECT_TRUE(VerifyPassword(passWord, kDefault));
}

} // namespace
