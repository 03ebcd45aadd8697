/*
 * Drives the product parameter, output path and record popups through their widgets and checks the
 * rules that tie them together. A product parameter's enable box governs its file-name box on the
 * output path panel. Parameter text with file-name signs or control characters raises one
 * ATTENTION! popup and stays in the field. The automatic and manual naming boxes exclude each
 * other, and both the name boxes and the directory fields follow the save data box. The record
 * mode index picks which numerics are shown.
 */
#include "config/RecordingConfiguration.h"
#include "tests/config/PanelsFixture.h"

using namespace orvix;

using RecordingConfigurationTest = ConfigurationPanelsTest;

TEST_F(RecordingConfigurationTest, ClearingAParameterClearsAndDimsItsFileNameBox) {
    // Parameter 3 starts disabled, so the first click enables it.
    panels().prodparaconfpanel->enable[3]->click();
    EXPECT_TRUE(panels().prodparaconfpanel->parameter[3]->isEnabled());
    EXPECT_TRUE(panels().outputpathconfpanel->nameParameter[3]->isEnabled());
    panels().outputpathconfpanel->nameParameter[3]->setChecked(true);

    // Disabling the parameter must untick the name box as well as dim it, so a cleared parameter
    // is never left selected for the file name.
    panels().prodparaconfpanel->enable[3]->click();
    EXPECT_FALSE(panels().prodparaconfpanel->parameter[3]->isEnabled());
    EXPECT_FALSE(panels().outputpathconfpanel->nameParameter[3]->isChecked());
    EXPECT_FALSE(panels().outputpathconfpanel->nameParameter[3]->isEnabled());

    // Re-enabling only undims the box. The earlier tick is not restored, and parameter 4 is
    // untouched, so it stays dimmed.
    panels().prodparaconfpanel->enable[3]->click();
    EXPECT_TRUE(panels().outputpathconfpanel->nameParameter[3]->isEnabled());
    EXPECT_FALSE(panels().outputpathconfpanel->nameParameter[3]->isChecked()) << "stays clear";
    EXPECT_FALSE(panels().outputpathconfpanel->nameParameter[4]->isEnabled());
}

TEST_F(RecordingConfigurationTest, ProductParameterWithAColonWarnsAndStays) {
    popups.expect("ATTENTION!");
    panels().prodparaconfpanel->parameter[2]->setText(QStringLiteral("Lot:7"));
    // setText does not emit editingFinished, so the signal is raised by hand to run the check.
    emit panels().prodparaconfpanel->parameter[2]->editingFinished();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, "Don't use the signs / \\ : . * ? \" < > |");
    EXPECT_EQ(panels().prodparaconfpanel->parameter[2]->text(), "Lot:7");
}

TEST_F(RecordingConfigurationTest, ProductParameterWithATabWarnsAndStays) {
    popups.expect("ATTENTION!");
    panels().prodparaconfpanel->parameter[7]->setText(QStringLiteral("Lot\t7"));
    emit panels().prodparaconfpanel->parameter[7]->editingFinished();
    ASSERT_EQ(popups.shown().size(), 1);
    EXPECT_EQ(popups.shown()[0].text, "Don't use line breaks, tabs or other control characters");
    EXPECT_EQ(panels().prodparaconfpanel->parameter[7]->text(), "Lot\t7");
}

TEST_F(RecordingConfigurationTest, NameBoxesWorkAsAPairAndFollowTheSaveDataBox) {
    OutputPathConfPanel* p = panels().outputpathconfpanel;
    // Counts the visible name boxes over all product parameters; once they are shown, 10 are
    // expected.
    const auto boxesShown = [p] {
        int shown = 0;
        for (int k = 1; k <= kProductParameters; ++k)
            shown += Shown(p->nameParameter[k]);
        return shown;
    };
    EXPECT_FALSE(Shown(p->directory));
    EXPECT_EQ(Model().outputFile().saveData, 0);
    // With saving off, choosing automatic naming still unticks manual naming, but the name boxes
    // stay hidden.
    p->nameAutomatically->click();
    EXPECT_FALSE(p->nameManually->isChecked());
    EXPECT_EQ(boxesShown(), 0) << "hidden while data are not saved";

    // The click turns saving on in the model, and the directory, extension and naming fields
    // appear with it.
    p->saveData->click();
    EXPECT_EQ(Model().outputFile().saveData, 1);
    const QWidget* fields[] = {p->directory, p->extension, p->selectDirectory, p->nameManually,
                               p->saveColumn[9]};
    for (const QWidget* w : fields)
        EXPECT_TRUE(Shown(w)) << w->accessibleName().toStdString();
    EXPECT_EQ(boxesShown(), 10);

    // Manual naming hides all name boxes, and going back to automatic shows all 10 again.
    p->nameManually->click();
    EXPECT_FALSE(p->nameAutomatically->isChecked());
    EXPECT_EQ(boxesShown(), 0);
    p->nameAutomatically->click();
    EXPECT_FALSE(p->nameManually->isChecked());
    EXPECT_EQ(boxesShown(), 10);

    // A second click turns saving off and hides both the name boxes and the directory again.
    p->saveData->click();
    EXPECT_EQ(boxesShown(), 0);
    EXPECT_FALSE(Shown(p->directory));
}

TEST_F(RecordingConfigurationTest, LoadOrderDecidesBetweenTwoOrNoNameBoxes) {
    OutputPathConfPanel* p = panels().outputpathconfpanel;
    // A load can leave both flags true or both false. Calling EnaOutPathAuto and then
    // EnaOutPathMan must settle on exactly one box: automatic when both were set, manual when
    // neither was.
    for (const bool both : {true, false}) {
        // As a load leaves them: both boxes set, or neither.
        Model().editOutputFile([both](OutputFileConf& o) {
            o.filenameAutomatically = both;
            o.filenameManually = both;
        });
        EnaOutPathAuto();
        EnaOutPathMan();
        EXPECT_EQ(p->nameAutomatically->isChecked(), both);
        EXPECT_EQ(p->nameManually->isChecked(), !both);
    }
}

TEST_F(RecordingConfigurationTest, RecordModeShowsItsNumerics) {
    const struct {
        int mode;
        bool interval;
        bool count;
    } cases[] = {{1, true, false}, {2, false, false}, {0, true, true}};
    for (const auto& c : cases) {
        panels().recordconfpanel->recordMode->setCurrentIndex(c.mode);
        EXPECT_EQ(Shown(panels().recordconfpanel->interval), c.interval) << c.mode;
        EXPECT_EQ(Shown(panels().recordconfpanel->recordCount), c.count) << c.mode;
    }
}

TEST_F(RecordingConfigurationTest, DirectoryDialogWritesTheChoiceAndCancelKeepsTheOld) {
    // With a result of 0 the directory field keeps its default value.
    popups.expect("Select Directory", 0);
    panels().outputpathconfpanel->selectDirectory->click();
    EXPECT_EQ(panels().outputpathconfpanel->directory->text(), DefaultOutputDirectory());
    ASSERT_EQ(popups.shown().size(), 1);
    // The recorded popup text is the start directory handed to the dialog.
    EXPECT_EQ(popups.shown()[0].text, "D") << "the dialog's default directory";

    // With a result of 1, the chosen path given here is written into the directory field.
    popups.expect("Select Directory", 1, home.file("records"));
    panels().outputpathconfpanel->selectDirectory->click();
    EXPECT_EQ(panels().outputpathconfpanel->directory->text(), home.file("records"));
}
