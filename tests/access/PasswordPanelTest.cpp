/*
 * Checks the password entry popup and the change-password popup from outside. Every control must
 * carry a name and each popup must stay at most 400 pixels wide. The four password fields must
 * mask their text and cap it at twenty characters. The change popup must open with only the
 * old-password field usable, and right-clicks must raise no information popup.
 */
#include "access/PasswordPanel.h"
#include "access/ChangePwPanel.h"
#include "tests/support/PanelControls.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace orvix;

class PasswordPanelTest : public OrvixTest {
protected:
    PasswordPanel entry;
    ChangePwPanel change;

    // Gives the entry field first, then the old, new and confirm fields of the change popup, so
    // each field test covers both popups in one loop.
    QList<QLineEdit*> fields() const {
        return {entry.password, change.oldPassword, change.newPassword, change.confirmPassword};
    }
};

TEST_F(PasswordPanelTest, BothPopupsNameEveryControl) {
    for (QWidget* panel : std::initializer_list<QWidget*>{&entry, &change}) {
        EXPECT_FALSE(PanelControls(panel).isEmpty());
        EXPECT_EQ(UnnamedControls(panel), QStringList()) << panel->metaObject()->className();
        EXPECT_LE(panel->width(), 400);
    }
}

TEST_F(PasswordPanelTest, FieldsMaskWithAsterisksAndTakeTwentyCharacters) {
    for (QLineEdit* field : fields()) {
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        // New and confirm start disabled in the change popup, so every field is enabled first and
        // all four are typed into the same way.
        field->setEnabled(true);
        field->setText("secret");
        EXPECT_EQ(field->displayText(), "******") << field->accessibleName().toStdString();
        // Twenty-five characters go in and twenty stay, because the field's maximum length cuts
        // the text on setText.
        field->setText(QString(25, QChar('x')));
        EXPECT_EQ(field->text().size(), 20);
    }
}

TEST_F(PasswordPanelTest, ChangePopupStartsWithOnlyTheOldPasswordUsable) {
    EXPECT_TRUE(change.oldPassword->isEnabled());
    EXPECT_FALSE(change.newPassword->isEnabled());
    EXPECT_FALSE(change.confirmPassword->isEnabled());
    EXPECT_FALSE(change.enableProtection->isEnabled());
    EXPECT_FALSE(change.buttonSave->isEnabled());
    EXPECT_FALSE(change.enableProtection->isChecked());
}

TEST_F(PasswordPanelTest, PasswordControlsShowNoInformationText) {
    // The popup script fails the test on any popup.
    for (QLineEdit* field : fields())
        RightClick(field);
    // The save button and the protection box are not in fields(), so they are right-clicked one by
    // one.
    RightClick(change.buttonSave);
    RightClick(change.enableProtection);
    EXPECT_TRUE(popups.shown().isEmpty());
}
