// A printout: a rich-text document composed line by line in a title or a body style, with
// empty lines, page breaks, the text of a file and pictures with captions, printed page by
// page with the date at the head of every page and "Page n of m" at its foot.
#pragma once

#include <QDate>
#include <QImage>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

class QPainter;
class QPrinter;

namespace orvix {

class Report {
public:
    // Nothing when no text can be laid out: that needs the program's GUI application.
    static std::unique_ptr<Report> Create(const QDate& date = QDate::currentDate());

    // Size 20, bold, black, in the report's font.
    void SetTitleStyle();
    // The report's font, not bold, black, of the given size.
    void SetBodyStyle(int pointSize);

    void AppendText(const QString& text);
    void AppendLine(const QString& text); // the text, then a line break
    void AppendEmptyLine();
    void NewPage(); // what follows starts on a new page
    // The text as it stands in a file; CR LF and LF both end a line.
    void AppendFileText(const QString& text);
    // The picture on a line of its own, scaled down to fit the page width, and its caption
    // centred below it.
    void AppendPicture(const QImage& picture, const QString& caption);

    // Prints every page (one copy). False when the printer cannot be opened or reports an
    // error.
    bool Print(QPrinter& printer);

    QString PageDate() const;
    static QString PageNumber(int page, int pages);

private:
    // In document units: the scale to the printer, the page inside its margins and the
    // height of the text between the page's head and foot.
    struct PageGeometry {
        double scale = 1.0;
        QSizeF page;
        double bodyHeight = 0.0;
    };

    explicit Report(const QDate& date);
    void InsertBreak();
    static PageGeometry Geometry(const QPrinter& printer);
    static void DrawPageTexts(QPainter& painter, const PageGeometry& geometry, const QString& date,
                              const QString& number);
    void DrawBody(QPainter& painter, const PageGeometry& geometry, int page);

    QDate date;
    QImage layoutDevice; // fixes the document's units to 96 per inch
    QTextDocument document;
    QTextCursor cursor;
    QTextCharFormat style;
    int pictures = 0;
};

} // namespace orvix
