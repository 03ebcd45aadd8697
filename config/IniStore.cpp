#include "config/IniStore.h"

#include "base/RegularFile.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace orvix {

// An item as it stands in the file: `text` is the value without its enclosing double
// quotes; for a quoted value it is still escaped, so a value split over numbered lines
// is joined before its escapes are undone.
struct IniItem {
    QString tag;
    QString text;
    bool quoted = false;
};

// Look-ups go through indexes on the case-folded, trimmed names, so that reading a file
// takes time in proportion to its size however many sections and items it holds. A
// section's index of its items is built at its first look-up: most sections of a large
// file are never looked up, and an index for each would cost more than the reading.
struct IniSection {
    QString name;
    QList<IniItem> items;
    QHash<QString, qsizetype> itemAt; // the first item of each tag, when `indexed`
    bool indexed = false;
};

struct IniStore {
    QList<IniSection> sections;
    QHash<QString, qsizetype> sectionAt;
};

namespace {

// A string value whose escaped text is longer than this is split over numbered items.
constexpr int kMaxValueLength = 80;

// A configuration file the program writes is a few kilobytes, but a hand-kept one may carry
// years of history notes in comments. A file beyond this is not a configuration file; it is
// reported as unusable rather than read (reading is linear, so the limit is not about time).
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

const QString kLineSuffix = QStringLiteral(" Line");

// What a section or tag is looked up by: letter case and surrounding blanks do not count.
QString Key(const QString& name) {
    return name.trimmed().toCaseFolded();
}

QString NumberedTag(const QString& tag, int number) {
    return tag + kLineSuffix + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

IniSection* FindSection(IniStore* store, const QString& name) {
    const auto at = store->sectionAt.constFind(Key(name));
    return at == store->sectionAt.cend() ? nullptr : &store->sections[*at];
}

IniSection& SectionForPut(IniStore* store, const QString& name) {
    if (IniSection* section = FindSection(store, name))
        return *section;
    store->sectionAt.insert(Key(name), store->sections.size());
    store->sections.append({name.trimmed(), {}, {}, false});
    return store->sections.last();
}

void IndexItem(IniSection& section, qsizetype at) {
    const QString key = Key(section.items[at].tag);
    if (!section.itemAt.contains(key)) // of repeated tags the first counts
        section.itemAt.insert(key, at);
}

IniItem* FindItem(IniSection& section, const QString& tag) {
    if (!section.indexed) {
        for (qsizetype at = 0; at < section.items.size(); ++at)
            IndexItem(section, at);
        section.indexed = true;
    }
    const auto at = section.itemAt.constFind(Key(tag));
    return at == section.itemAt.cend() ? nullptr : &section.items[*at];
}

const IniItem* FindItem(IniStore* store, const QString& section, const QString& tag) {
    IniSection* found = FindSection(store, section);
    return found ? FindItem(*found, tag) : nullptr;
}

void AppendItem(IniSection& section, const IniItem& item) {
    section.items.append(item);
    if (section.indexed)
        IndexItem(section, section.items.size() - 1);
}

void PutItem(IniStore* store, const QString& section, const QString& tag, const QString& text,
             bool quoted) {
    IniSection& target = SectionForPut(store, section);
    if (IniItem* item = FindItem(target, tag)) {
        item->text = text;
        item->quoted = quoted;
        return;
    }
    AppendItem(target, {tag.trimmed(), text, quoted});
}

QString Escape(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '"':
            escaped += QLatin1String("\\\"");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Undoes Escape(). A backslash that starts no known escape is kept as it stands.
QString Unescape(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            plain += c;
            continue;
        }
        const char16_t next = text[i + 1].unicode();
        switch (next) {
        case '\\':
            plain += QLatin1Char('\\');
            ++i;
            continue;
        case '"':
            plain += QLatin1Char('"');
            ++i;
            continue;
        case 't':
            plain += QLatin1Char('\t');
            ++i;
            continue;
        case 'n':
            plain += QLatin1Char('\n');
            ++i;
            continue;
        case 'r':
            plain += QLatin1Char('\r');
            ++i;
            continue;
        case 'x':
            if (i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
                plain += QChar(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
                i += 3;
                continue;
            }
            break;
        default:
            break;
        }
        plain += c;
    }
    return plain;
}

QString ValueOf(const IniItem& item) {
    return item.quoted ? Unescape(item.text) : item.text;
}

// Files written by this program are UTF-8; older ones were written in the Windows code
// page, and a file edited by hand can hold both. So each piece of text is taken as UTF-8
// when it is valid UTF-8 and as Latin-1 otherwise, on its own.
QString DecodePiece(QByteArrayView bytes) {
    if (!bytes.isValidUtf8())
        return QString::fromLatin1(bytes);
    // A byte order mark inside the file is a character like any other (the one that may
    // open the file is dropped before); left to itself the decoder would drop it as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

// One line as text: what comes before its first "=" (a tag, or a section line) and the
// value after it are decoded each on its own.
QString DecodeLine(QByteArrayView line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return DecodePiece(line);
    return DecodePiece(line.first(equals)) + QLatin1Char('=') +
           DecodePiece(line.sliced(equals + 1));
}

// "[" name "]" with nothing but white space after the last "]".
bool ParseSectionLine(const QString& line, QString& name) {
    if (!line.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
    if (close < 1 || !line.mid(close + 1).trimmed().isEmpty())
        return false;
    name = line.mid(1, close - 1).trimmed();
    return true;
}

bool LooksQuoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
           value.endsWith(QLatin1Char('"'));
}

bool ParseItemLine(const QString& line, IniItem& item) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    item.tag = line.left(equals).trimmed();
    QString value = line.mid(equals + 1).trimmed();
    if (item.tag.isEmpty() || value.isEmpty())
        return false;
    item.quoted = LooksQuoted(value);
    item.text = item.quoted ? value.mid(1, value.size() - 2) : value;
    return true;
}

// The number of a numbered item's tag "Tag Line0007" (7, with "Tag" in `base`); 0 for any
// other tag.
int LineNumberOf(const QString& tag, QString& base) {
    const qsizetype at = tag.lastIndexOf(kLineSuffix, -1, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    bool isNumber = false;
    const int number = tag.mid(at + kLineSuffix.size()).toInt(&isNumber);
    base = tag.left(at).trimmed();
    if (!isNumber || number < 1 || Key(NumberedTag(base, number)) != Key(tag))
        return 0;
    return number;
}

// Joins every run of consecutive items "Tag Line0001", "Tag Line0002", ... into one item
// "Tag". A numbered item outside such a run is the remains of a damaged value and is
// dropped, as other malformed lines are; so is a run whose own tag looks numbered. What
// is left then writes back to the same items.
void JoinNumberedItems(IniSection& section) {
    const QList<IniItem> items = std::exchange(section.items, {});
    section.itemAt.clear();
    section.indexed = false;
    for (qsizetype i = 0; i < items.size();) {
        IniItem item = items[i++];
        QString base;
        const int number = LineNumberOf(item.tag, base);
        if (number == 0) {
            AppendItem(section, item);
            continue;
        }
        if (number != 1)
            continue;
        item.tag = base;
        QString pieceBase;
        for (int next = 2; i < items.size() && LineNumberOf(items[i].tag, pieceBase) == next &&
                           Key(pieceBase) == Key(base);
             ++next, ++i)
            item.text += items[i].text;
        if (!item.quoted && (LooksQuoted(item.text) || item.text != item.text.trimmed())) {
            // Pieces that together look like one quoted string, or that end in blanks that
            // a quoted piece carried: written unquoted they would read back as another
            // value, so they are kept quoted as the plain text they are.
            item.text = Escape(item.text);
            item.quoted = true;
        }
        if (LineNumberOf(item.tag, pieceBase) == 0)
            AppendItem(section, item);
    }
}

void AppendItemLines(QString& out, const IniItem& item) {
    const auto line = [&out](const QString& tag, const QString& value) {
        out += tag + QLatin1String(" = ") + value + QLatin1String("\r\n");
    };
    if (!item.quoted) {
        line(item.tag, item.text);
        return;
    }
    if (item.text.size() <= kMaxValueLength) {
        line(item.tag, QLatin1Char('"') + item.text + QLatin1Char('"'));
        return;
    }
    int number = 1;
    for (qsizetype start = 0; start < item.text.size(); ++number) {
        qsizetype length = std::min<qsizetype>(kMaxValueLength, item.text.size() - start);
        if (length > 1 && item.text[start + length - 1].isHighSurrogate())
            --length; // never split a character made of two UTF-16 units
        line(NumberedTag(item.tag, number),
             QLatin1Char('"') + item.text.mid(start, length) + QLatin1Char('"'));
        start += length;
    }
}

bool ParseWhole(const QString& text, long long& value) {
    QByteArray digits = text.trimmed().toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    const char* end = digits.constData() + digits.size();
    const auto result = std::from_chars(digits.constData(), end, value);
    return !digits.isEmpty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseDouble(const QString& text, double& value) {
    QByteArray digits = text.trimmed().toLatin1();
    if (digits.startsWith('+'))
        digits.remove(0, 1);
    const char* end = digits.constData() + digits.size();
    const auto result = std::from_chars(digits.constData(), end, value);
    return !digits.isEmpty() && result.ec == std::errc() && result.ptr == end &&
           std::isfinite(value);
}

} // namespace

IniText Ini_New(int /*sorted*/) {
    return new IniStore;
}

void Ini_Dispose(IniText store) {
    delete store;
}

void Ini_ReadFromBuffer(IniText store, const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) // a byte order mark some editors write
        rest = rest.sliced(3);
    IniSection* current = nullptr; // items before the first section are ignored
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        const QString line = DecodeLine(end < 0 ? rest : rest.first(end)).trimmed();
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        QString name;
        IniItem item;
        if (ParseSectionLine(line, name))
            current = &SectionForPut(store, name);
        else if (current && ParseItemLine(line, item))
            current->items.append(item); // the numbered items are joined below
    }
    for (IniSection& section : store->sections)
        JoinNumberedItems(section);
}

int Ini_ReadFromFile(IniText store, const QString& path, QString* problem) {
    const RegularFileContents file = ReadRegularFile(path, kMaxFileBytes);
    if (file.outcome == RegularFileContents::Missing)
        return kIniFileMissing;
    if (file.outcome == RegularFileContents::Unusable) {
        if (problem)
            *problem = file.problem;
        return kIniFileUnusable;
    }
    Ini_ReadFromBuffer(store, file.bytes);
    return 0;
}

QByteArray Ini_WriteToBuffer(IniText store) {
    QString out;
    for (const IniSection& section : store->sections) {
        out += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const IniItem& item : section.items)
            AppendItemLines(out, item);
        out += QLatin1String("\r\n");
    }
    return out.toUtf8();
}

int Ini_WriteToFile(IniText store, const QString& path, QString* error) {
    return ReplaceRegularFile(path, Ini_WriteToBuffer(store), error) ? 0 : -1;
}

int Ini_GetStringIntoBuffer(IniText store, const QString& section, const QString& tag,
                            QString& buffer, int size) {
    const IniItem* item = FindItem(store, section, tag);
    buffer.clear();
    if (!item)
        return 0;
    buffer = CutText(ValueOf(*item), size - 1);
    return 1;
}

int Ini_GetInt(IniText store, const QString& section, const QString& tag, int* value) {
    const IniItem* item = FindItem(store, section, tag);
    if (!item || ValueOf(*item).trimmed().isEmpty())
        return 0;
    long long whole = 0;
    if (!ParseWhole(ValueOf(*item), whole) || whole < std::numeric_limits<int>::min() ||
        whole > std::numeric_limits<int>::max())
        return -1;
    *value = static_cast<int>(whole);
    return 1;
}

int Ini_GetDouble(IniText store, const QString& section, const QString& tag, double* value) {
    const IniItem* item = FindItem(store, section, tag);
    if (!item || ValueOf(*item).trimmed().isEmpty())
        return 0;
    double parsed = 0.0;
    if (!ParseDouble(ValueOf(*item), parsed))
        return -1;
    *value = parsed;
    return 1;
}

void Ini_PutString(IniText store, const QString& section, const QString& tag,
                   const QString& value) {
    PutItem(store, section, tag, Escape(value), true);
}

void Ini_PutInt(IniText store, const QString& section, const QString& tag, long value) {
    PutItem(store, section, tag, QString::number(value), false);
}

void Ini_PutDouble(IniText store, const QString& section, const QString& tag, double value) {
    char text[64];
    // Shortest form with 16 significant digits, independent of the locale, as "%.16g".
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16);
    PutItem(store, section, tag, QString::fromLatin1(text, result.ptr - text), false);
}

QString CutText(const QString& text, int maxLength) {
    if (maxLength <= 0)
        return {};
    if (text.size() <= maxLength)
        return text;
    qsizetype length = maxLength;
    if (text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace orvix
