/*
 * Tests the password file functions directly on a file in a temporary folder. They cover loading
 * with and without a file, saving, checking candidates, the file's layout, and the answer to
 * damage. The fixture's Save loads the current state and saves over it, so each save builds on
 * what earlier saves left. Put overwrites the file in place and Contents reads it back. Lines,
 * Join and HashLines split a file into LF-separated lines that keep their CRs, rebuild it, and
 * find the lines that begin with the argon2id prefix.
 */
#include "access/PasswordFile.h"

#include "tests/config/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace orvix;

namespace {

const QString kDefault = QStringLiteral("7294615830");

class PasswordFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared first, so it already exists when the path is built from it.
    QString path = dir.filePath(QLatin1String(kPasswordFileName));

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    PasswordLoad Load() const { return LoadPasswordFile(path, kDefault); }

    // Saves over whatever the file holds now and returns the new state.
    PasswordState Save(bool protection, const QString& newPassword) {
        // SavePasswordFile updates state when it succeeds, and that updated state is what the
        // caller gets back.
        PasswordState state = Load().state;
        QString error;
        EXPECT_TRUE(SavePasswordFile(path, state, protection, newPassword, &error))
            << error.toStdString();
        return state;
    }

    QByteArray Contents() const {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Overwrites in place: truncating first costs a file system that discards freed blocks
    // milliseconds per write, and the damage test writes the file some 1,800 times.
    void Put(const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        // Resizing drops the old tail when the new contents are shorter.
        ASSERT_TRUE(file.resize(bytes.size()));
    }
};

QList<QByteArray> Lines(const QByteArray& contents) {
    QList<QByteArray> lines = contents.split('\n');
    // A file that ends in LF splits into one more, empty, item; that item is dropped. Each
    // remaining line keeps its CR.
    lines.removeLast(); // after the last line end
    return lines;
}

QByteArray Join(const QList<QByteArray>& lines) {
    QByteArray out;
    // Only the LF is added back; each line brings its own CR.
    for (const QByteArray& line : lines)
        out += line + '\n';
    return out;
}

// Numbers of the lines that hold a hash string.
QList<int> HashLines(const QList<QByteArray>& lines) {
    QList<int> found;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("$argon2id$"))
            found.append(i);
    return found;
}

// Adds k to every byte modulo 256, so 'a' by 1 is 'b' and 0xFF by 1 is 0x00. A shift of 0 is the
// clear text.
QByteArray Shifted(const QByteArray& text, int k) {
    QByteArray out = text;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) + k);
    return out;
}

} // namespace

// Candidates differ in the last digit, are a digit short or long, or are empty or led by a space.
TEST_F(PasswordFileTest, WithoutAFileProtectionIsOffAndTheDefaultIsThePassword) {
    const PasswordLoad load = Load();
    EXPECT_FALSE(load.state.protection);
    EXPECT_TRUE(load.message.isEmpty());
    EXPECT_TRUE(VerifyPassword(load.state, kDefault));
    for (const char* wrong : {"7294615831", "729461583", "72946158300", " 7294615830", ""})
        EXPECT_FALSE(VerifyPassword(load.state, QString::fromUtf8(wrong))) << wrong;
}

TEST_F(PasswordFileTest, ProtectionSavedOnWithAnEmptyNewPasswordKeepsThePasswordAndStartsLocked) {
    Save(true, QString());
    const PasswordLoad load = Load();
    EXPECT_TRUE(load.state.protection);
    EXPECT_TRUE(load.message.isEmpty());
    EXPECT_TRUE(VerifyPassword(load.state, kDefault));

    Save(false, QString());
    EXPECT_FALSE(Load().state.protection);
}

TEST_F(PasswordFileTest, ANewPasswordReplacesTheOldOne) {
    const PasswordState saved = Save(true, QStringLiteral("Line-4 gloss"));
    const PasswordState loaded = Load().state;
    // The hash read back is the one written.
    EXPECT_EQ(loaded.hash, saved.hash);
    EXPECT_TRUE(VerifyPassword(loaded, QStringLiteral("Line-4 gloss")));
    EXPECT_FALSE(VerifyPassword(loaded, kDefault));
}

// The test programs hash at the least cost; a station hashes with the interactive limits, and
// a file it writes must load and unlock there.
TEST_F(PasswordFileTest, AStationHashesAtTheInteractiveCost) {
    // The cost is set for the whole program, so every change here is reset to the least cost
    // before the next check. The prefix names the memory, passes and lanes in the argon2 string
    // format.
    SetPasswordHashCost(StationHashCost());
    const PasswordState saved = Save(true, QStringLiteral("Line-4 gloss"));
    const PasswordState loaded = Load().state;
    SetPasswordHashCost(LeastHashCost());
    EXPECT_TRUE(saved.hash.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << saved.hash.constData();
    EXPECT_EQ(loaded.hash, saved.hash);
    SetPasswordHashCost(StationHashCost());
    EXPECT_TRUE(VerifyPassword(loaded, QStringLiteral("Line-4 gloss")));
    SetPasswordHashCost(LeastHashCost());
    // A file of one cost is not taken at the other.
    EXPECT_TRUE(Load().message.contains("damaged"));
}

TEST_F(PasswordFileTest, OnlyTheExactPasswordUnlocks) {
    const PasswordState state = Save(true, QStringLiteral("Gloss-Line7"));
    struct Case {
        const char* candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"Gloss-Line7", true},   {"gloss-line7", false},
        {"GLOSS-LINE7", false},  {"Gloss-Line", false},
        {"Gloss-Line77", false}, {"Gloss-Line7 ", false},
        {" Gloss-Line7", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyPassword(state, QString::fromUtf8(c.candidate)), c.accepted)
            << '"' << c.candidate << '"';
}

// first and second hold the same hash, so only their filler can tell them apart. first and third
// hash the same password under different salts. All three must load and unlock alike.
TEST_F(PasswordFileTest, EverySaveWritesFreshFillerAndASaltedHash) {
    Save(true, QStringLiteral("Station-7-Lock"));
    const QByteArray first = Contents();
    Save(true, QString()); // same hash, so only the filler can differ
    const QByteArray second = Contents();
    Save(true, QStringLiteral("Station-7-Lock")); // same password, new salt
    const QByteArray third = Contents();

    EXPECT_NE(first, second);
    EXPECT_NE(Lines(first)[HashLines(Lines(first))[0]], Lines(third)[HashLines(Lines(third))[0]]);
    for (const QByteArray& contents : {first, second, third}) {
        Put(contents);
        const PasswordLoad load = Load();
        EXPECT_TRUE(load.message.isEmpty());
        EXPECT_TRUE(load.state.protection);
        EXPECT_TRUE(VerifyPassword(load.state, QStringLiteral("Station-7-Lock")));
    }
}

TEST_F(PasswordFileTest, LinesEndInCrLfAndHoldOnlyVisibleCharacters) {
    Save(true, QStringLiteral("Another one"));
    const QList<QByteArray> lines = Lines(Contents());
    // The hash appears twice in the file.
    EXPECT_EQ(HashLines(lines).size(), 2);
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        EXPECT_GT(line.size(), 1);
        // Without the CR, every character must lie between '!' and '~', so neither spaces nor
        // control characters occur.
        for (char c : line.chopped(1))
            EXPECT_TRUE(c > ' ' && c <= '~') << line.toStdString();
    }
}

TEST_F(PasswordFileTest, TheFileHoldsNoPasswordInClearOrShifted) {
    for (const QString& password :
         {kDefault, QStringLiteral("Gloss-Line7"), QStringLiteral("abcdefghijklmnopqrst")}) {
        Save(true, password);
        const QByteArray contents = Contents();
        // All 256 shifts are tried, including 0, the password in clear.
        for (int k = 0; k < 256; ++k)
            EXPECT_FALSE(contents.contains(Shifted(password.toUtf8(), k)))
                << password.toStdString() << " shifted by " << k;
    }
}

TEST_F(PasswordFileTest, LfLineEndsLoadAsWell) {
    Save(true, QStringLiteral("Gloss-Line7"));
    // Every CRLF becomes a bare LF.
    Put(Contents().replace("\r\n", "\n"));
    const PasswordLoad load = Load();
    EXPECT_TRUE(load.message.isEmpty());
    EXPECT_TRUE(load.state.protection);
    EXPECT_TRUE(VerifyPassword(load.state, QStringLiteral("Gloss-Line7")));
}

TEST_F(PasswordFileTest, ADamagedFileTurnsProtectionOffWithTheDefaultAndSaysSo) {
    using Damage = std::function<void(QList<QByteArray>&)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    // Each case damages a copy of a good file in one way. The line just before the second hash
    // holds the protection word. The cost case turns t=N into t=1N. The "different passwords" case
    // puts in a valid hash of another password.
    const Case cases[] = {
        {"empty", [](QList<QByteArray>& lines) { lines.clear(); }},
        {"cut after the password",
         [](QList<QByteArray>& lines) { lines = lines.mid(0, HashLines(lines)[0] + 1); }},
        {"last filler line missing", [](QList<QByteArray>& lines) { lines.removeLast(); }},
        {"password line not a hash",
         [](QList<QByteArray>& lines) { lines[HashLines(lines)[0]] = "Gloss-Line7\r"; }},
        {"hash cut short", [](QList<QByteArray>& lines) { lines[HashLines(lines)[0]].chop(10); }},
        {"protection word garbled",
         [](QList<QByteArray>& lines) { lines[HashLines(lines)[1] - 1] = "zz\r"; }},
        {"protection word in clear",
         [](QList<QByteArray>& lines) { lines[HashLines(lines)[1] - 1] = "ON\r"; }},
        {"too large", [](QList<QByteArray>& lines) { lines.append(QByteArray(20000, 'x')); }},
        {"other cost parameters in both copies",
         [](QList<QByteArray>& lines) {
             for (const int line : HashLines(lines))
                 lines[line].replace(",t=", ",t=1");
         }},
        {"one lane more in both copies",
         [](QList<QByteArray>& lines) {
             for (const int line : HashLines(lines))
                 lines[line].replace(",p=1$", ",p=2$");
         }},
        {"salt altered in the first copy",
         [](QList<QByteArray>& lines) {
             QByteArray& hash = lines[HashLines(lines)[0]];
             // indexOf finds the 'p'; +4 is the salt's first character after the '$', so +5 is its
             // second. Bit 0 of that character is flipped.
             hash[hash.indexOf("p=1$") + 5] ^= 1;
         }},
        {"digest altered in the second copy",
         [](QList<QByteArray>& lines) {
             QByteArray& hash = lines[HashLines(lines)[1]];
             // The line ends in CR, so this is the fourth character from the end of the digest.
             hash[hash.size() - 5] ^= 1;
         }},
        {"the copies hash different passwords",
         [](QList<QByteArray>& lines) {
             lines[HashLines(lines)[1]] = HashPassword(QStringLiteral("Other")) + '\r';
         }},
    };
    Save(true, QStringLiteral("Gloss-Line7"));
    const QList<QByteArray> good = Lines(Contents());
    for (const Case& c : cases) {
        QList<QByteArray> lines = good;
        c.damage(lines);
        Put(Join(lines));
        const PasswordLoad load = Load();
        // Every damaged case falls back to protection off with the default, and the message says
        // damaged.
        EXPECT_FALSE(load.state.protection) << c.name;
        EXPECT_TRUE(VerifyPassword(load.state, kDefault)) << c.name;
        EXPECT_TRUE(load.message.contains(QLatin1String("damaged"))) << c.name;
    }
}

// Any one byte of the file altered: the file loads as it was written (filler) or counts as
// damaged; never with a hash that no password matches, which would lock the station with no
// word said.
TEST_F(PasswordFileTest, EverySingleByteDamageLoadsAsWrittenOrIsReported) {
    const PasswordState saved = Save(true, QStringLiteral("Gloss-Line7"));
    const QByteArray good = Contents();
    for (qsizetype at = 0; at < good.size(); ++at) {
        const char original = good[at];
        // Bit 0 flipped, bit 2 flipped, or the byte made a line end. An LF that is already an LF
        // is skipped.
        for (const char replacement : {char(original ^ 0x01), char(original ^ 0x04), '\n'}) {
            if (replacement == original)
                continue;
            QByteArray damaged = good;
            damaged[at] = replacement;
            Put(damaged);
            const PasswordLoad load = Load();
            // As written means no message, the same hash and protection on. Reported additionally
            // requires an empty hash.
            const bool asWritten =
                load.message.isEmpty() && load.state.hash == saved.hash && load.state.protection;
            const bool reported = load.message.contains(QLatin1String("damaged")) &&
                                  load.state.hash.isEmpty() && !load.state.protection;
            ASSERT_TRUE(asWritten || reported)
                << "byte " << at << " '" << original << "' -> '" << replacement << "'";
        }
    }
}

TEST_F(PasswordFileTest, AFolderInPlaceOfTheFileCountsAsDamaged) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(kPasswordFileName)));
    const PasswordLoad load = Load();
    EXPECT_FALSE(load.state.protection);
    EXPECT_TRUE(VerifyPassword(load.state, kDefault));
    // Only a message is required here, not the word damaged.
    EXPECT_FALSE(load.message.isEmpty());
}

TEST_F(PasswordFileTest, AFailedSaveIsReportedAndChangesNothing) {
    const PasswordState before = Save(true, QStringLiteral("Gloss-Line7"));
    const QByteArray file = Contents();
    PasswordState state = before;
    QString error;
    bool saved = true;
    {
        // The limit lasts only for this block, so reading the file back afterwards is unaffected.
        FileSizeLimit fullDisk(100);
        saved = SavePasswordFile(path, state, false, QStringLiteral("Other"), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(QLatin1String("cannot be written"))) << error.toStdString();
    // The state passed in and the file on disk both stay as they were.
    EXPECT_EQ(state.protection, before.protection);
    EXPECT_EQ(state.hash, before.hash);
    EXPECT_EQ(Contents(), file);
}

TEST(DefaultPassword, IsTheFirstLineOfTheInstallationsFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(kDefaultPasswordFileName));
    struct Case {
        QByteArray contents;
        QString expected;
    };
    // The line end is stripped, a missing line end is accepted, and only the first line counts.
    // Twenty-four digits are cut to the first twenty, and an empty first line gives an empty
    // password.
    const Case cases[] = {
        {"7294615830\r\n", QStringLiteral("7294615830")},
        {"7294615830", QStringLiteral("7294615830")},
        {"Gloss Line\nsecond line\n", QStringLiteral("Gloss Line")},
        {"123456789012345678901234\n", QStringLiteral("12345678901234567890")},
        {"\n", QString()},
    };
    for (const Case& c : cases) {
        QFile file(path);
        // Truncate clears the previous case, whose contents may be longer.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        EXPECT_EQ(ReadDefaultPassword(path), c.expected) << c.contents.toStdString();
    }
    // A missing file gives an empty password.
    EXPECT_EQ(ReadDefaultPassword(dir.filePath("missing.txt")), QString());
}

TEST(DefaultPassword, TheShippedOneIsBesideTheProgram) {
    EXPECT_EQ(ReadDefaultPassword(QStringLiteral(ORVIX_PROGRAM_DIR "/") +
                                  QLatin1String(kDefaultPasswordFileName)),
              QStringLiteral("7294615830"));
}
