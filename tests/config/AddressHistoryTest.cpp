/*
 * Checks the address history behind the two host combo boxes: how ReadAddressHistory parses
 * fixed-width records, how InitIpComboBox fills both lists from the project file, and how entering
 * or picking an address moves it to the top of both lists and rewrites the file. Record builds one
 * on-disk record, WriteBytes puts raw bytes at a path and Hosts makes the names host<first> to
 * host<last>, so a test can write a file by hand and state the lists it expects.
 */
#include "config/AddressHistory.h"
#include "base/AppState.h"
#include "link/AddressHistoryFile.h"
#include "link/SensorLink.h"
#include "tests/config/PanelsFixture.h"

#include <QFile>

using namespace orvix;

namespace {

// Pads the text with NUL bytes up to kHistoryFieldBytes and appends the line end. The 10 * 102
// size check below shows a field of 100 bytes, so with "\r\n" a record is 102 bytes and with "\n"
// it is 101. The text must fit within the field.
QByteArray Record(const QByteArray& text, const char* lineEnd) {
    return text + QByteArray(kHistoryFieldBytes - text.size(), '\0') + lineEnd;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT here returns from this helper only, and the calling test goes on with the
    // file unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Hosts(int first, int last) {
    QStringList hosts;
    for (int i = first; i <= last; ++i)
        hosts << QStringLiteral("host%1").arg(i);
    return hosts;
}

} // namespace

using AddressHistoryTest = ConfigurationPanelsTest;

TEST_F(AddressHistoryTest, ReaderAcceptsOneOrTwoLineEndBytesAndSkipsEmptyRecords) {
    const QString path = home.file("IPComboBox.ini");
    for (const char* lineEnd : {"\n", "\r\n"}) {
        QByteArray bytes;
        for (const QString& host : Hosts(1, 10))
            bytes += Record(host.toLatin1(), lineEnd);
        WriteBytes(path, bytes);
        EXPECT_EQ(ReadAddressHistory(path), Hosts(1, 10)) << bytes.size();
    }
    // The empty record is skipped, and the field holding "b", a NUL and "junk" yields "b", so text
    // after the first NUL of a field is ignored.
    WriteBytes(path, Record("a", "\r\n") + Record("", "\r\n") +
                         Record(QByteArray("b\0junk", 6), "\r\n") + Record("c", "\r\n"));
    EXPECT_EQ(ReadAddressHistory(path), (QStringList{"a", "b", "c"}));
    // A file that does not exist reads as an empty list rather than an error.
    EXPECT_EQ(ReadAddressHistory(home.file("missing.ini")), QStringList());
}

TEST_F(AddressHistoryTest, StartUpFillsBothListsFromTheFile) {
    ASSERT_TRUE(WriteAddressHistory(ProjectFile("IPComboBox.ini"), Hosts(1, 3)));
    InitIpComboBox();
    EXPECT_EQ(ListOf(panels().comconfpanel->address), Hosts(1, 3));
    EXPECT_EQ(ListOf(panels().interfacepanel->hostField), Hosts(1, 3));
    // NoInsert leaves the adding of entries to the history code, so the combo box never adds typed
    // text by itself.
    EXPECT_EQ(panels().comconfpanel->address->insertPolicy(), QComboBox::NoInsert);
}

TEST_F(AddressHistoryTest, AnAddressMovesToTheTopOfBothListsAndTheFileKeepsTen) {
    ASSERT_TRUE(WriteAddressHistory(ProjectFile("IPComboBox.ini"), Hosts(1, 10)));
    InitIpComboBox();

    EnterAddress(panels().comconfpanel->address, QStringLiteral("host4"));
    QStringList expected = QStringList{"host4", "host1", "host2", "host3"} + Hosts(5, 10);
    EXPECT_EQ(ListOf(panels().comconfpanel->address), expected);
    EXPECT_EQ(ListOf(panels().interfacepanel->hostField), expected);
    EXPECT_EQ(panels().comconfpanel->address->currentText(), "host4");

    EnterAddress(panels().interfacepanel->hostField, QStringLiteral("10.1.1.1"));
    // Ten entries are kept: the new address goes first and host10 drops off the end.
    expected = QStringList{"10.1.1.1", "host4", "host1", "host2", "host3"} + Hosts(5, 9);
    EXPECT_EQ(ListOf(panels().interfacepanel->hostField), expected);
    EXPECT_EQ(ListOf(panels().comconfpanel->address), expected);
    // Entering an address on the interface panel also sets the scope link's host and disables that
    // panel's accept button.
    EXPECT_EQ(Links().scope().settings.host, "10.1.1.1");
    EXPECT_FALSE(panels().interfacepanel->buttonAccept->isEnabled());
    EXPECT_EQ(panels().comconfpanel->address->currentText(), "host4") << "the popup's text stays";

    QFile file(ProjectFile("IPComboBox.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Ten records of 100 bytes plus "\r\n" each, newest first.
    ASSERT_EQ(bytes.size(), 10 * 102);
    EXPECT_EQ(bytes.left(102), Record("10.1.1.1", "\r\n"));
    EXPECT_EQ(ReadAddressHistory(ProjectFile("IPComboBox.ini")), expected);
}

TEST_F(AddressHistoryTest, PickingFromTheListAlsoMovesTheEntry) {
    ASSERT_TRUE(WriteAddressHistory(ProjectFile("IPComboBox.ini"), Hosts(1, 3)));
    InitIpComboBox();
    panels().comconfpanel->address->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so the test
    // emits it to act as the pick.
    emit panels().comconfpanel->address->activated(2);
    EXPECT_EQ(ListOf(panels().comconfpanel->address), (QStringList{"host3", "host1", "host2"}));
    EXPECT_EQ(ListOf(panels().interfacepanel->hostField), (QStringList{"host3", "host1", "host2"}));
}

TEST_F(AddressHistoryTest, ARewriteRemovesTheTemporaryFileThatAKilledRewriteLeft) {
    const QString leftover = ProjectFile("IPComboBox.ini.orvix-save-XyZabc");
    WriteBytes(leftover, Record("host9", "\r\n"));
    EnterAddress(panels().comconfpanel->address, QStringLiteral("host1"));
    // No history was written first, so the rewrite holds host1 alone and the leftover's host9 is
    // never read.
    EXPECT_EQ(ReadAddressHistory(ProjectFile("IPComboBox.ini")), QStringList{"host1"});
    EXPECT_FALSE(QFile::exists(leftover));
}
