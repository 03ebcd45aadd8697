#include "print/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QUrl>

namespace orvix {

namespace {

// The document is laid out in units of 1/96 inch and scaled to the printer's resolution.
constexpr double kUnitsPerInch = 96.0;
constexpr double kMetresPerInch = 0.0254;
constexpr double kPointsPerInch = 72.0;

// Bands above and below the text of every page that hold the date and the page number.
constexpr double kHeaderHeight = 0.5 * kUnitsPerInch;
constexpr double kFooterHeight = 0.5 * kUnitsPerInch;
constexpr int kPageTextPointSize = 9;
// White border inside the printable area of the paper.
constexpr double kPageMargin = 0.4 * kUnitsPerInch;

// Pictures are never wider than 6.5 inches, which leaves margins on A4 and Letter paper.
constexpr double kMostPictureWidth = 6.5 * kUnitsPerInch;

constexpr int kTitlePointSize = 20;
// Every text of a printout is set in this family, named so that the printout looks the same
// on every machine: a family name left to the machine ("Arial", the default font) becomes
// whatever its fonts offer in its place, each with its own widths and heights. The install
// step brings it (fonts-dejavu-core).
const QString kReportFont = QStringLiteral("DejaVu Sans");

} // namespace

std::unique_ptr<Report> Report::Create(const QDate& date) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::unique_ptr<Report>(new Report(date));
}

Report::Report(const QDate& date) : date(date), layoutDevice(1, 1, QImage::Format_RGB32) {
    const int dotsPerMetre = qRound(kUnitsPerInch / kMetresPerInch);
    layoutDevice.setDotsPerMeterX(dotsPerMetre);
    layoutDevice.setDotsPerMeterY(dotsPerMetre);
    document.documentLayout()->setPaintDevice(&layoutDevice);
    document.setDefaultFont(QFont(kReportFont));
    cursor = QTextCursor(&document);
}

void Report::SetTitleStyle() {
    style = QTextCharFormat();
    QFont font = document.defaultFont();
    font.setPointSize(kTitlePointSize);
    font.setBold(true);
    style.setFont(font);
    style.setForeground(Qt::black);
}

void Report::SetBodyStyle(int pointSize) {
    style = QTextCharFormat();
    QFont font(kReportFont, pointSize);
    font.setBold(false);
    style.setFont(font);
    style.setForeground(Qt::black);
}

void Report::AppendText(const QString& text) {
    cursor.insertText(text, style);
}

void Report::AppendLine(const QString& text) {
    AppendText(text);
    InsertBreak();
}

void Report::AppendEmptyLine() {
    InsertBreak();
}

void Report::InsertBreak() {
    // The new line takes the current style, so an empty line is as high as a line of text.
    cursor.insertBlock(QTextBlockFormat(), style);
}

void Report::NewPage() {
    if (!cursor.block().text().isEmpty())
        InsertBreak();
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

void Report::AppendFileText(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    AppendText(lines);
}

void Report::AppendPicture(const QImage& picture, const QString& caption) {
    const QUrl name(QStringLiteral("picture%1").arg(++pictures));
    document.addResource(QTextDocument::ImageResource, name, picture);
    QTextImageFormat image;
    image.setName(name.toString());
    const double width = qMin<double>(picture.width(), kMostPictureWidth);
    image.setWidth(width);
    image.setHeight(picture.width() > 0 ? picture.height() * width / picture.width() : 0);
    cursor.insertImage(image);
    InsertBreak();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    AppendText(caption);
    cursor.insertBlock(QTextBlockFormat(), style);
}

QString Report::PageDate() const {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString Report::PageNumber(int page, int pages) {
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

bool Report::Print(QPrinter& printer) {
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const PageGeometry geometry = Geometry(printer);
    document.setPageSize(QSizeF(geometry.page.width(), geometry.bodyHeight));
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        painter.save();
        painter.scale(geometry.scale, geometry.scale);
        painter.translate(kPageMargin, kPageMargin);
        DrawPageTexts(painter, geometry, PageDate(), PageNumber(page + 1, pages));
        DrawBody(painter, geometry, page);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

Report::PageGeometry Report::Geometry(const QPrinter& printer) {
    PageGeometry geometry;
    geometry.scale = printer.logicalDpiX() / kUnitsPerInch;
    geometry.page = QSizeF(printer.width(), printer.height()) / geometry.scale -
                    QSizeF(2 * kPageMargin, 2 * kPageMargin);
    geometry.bodyHeight = geometry.page.height() - kHeaderHeight - kFooterHeight;
    return geometry;
}

void Report::DrawPageTexts(QPainter& painter, const PageGeometry& geometry, const QString& date,
                           const QString& number) {
    // In document units, which the painter scales like the text of the page.
    QFont font(kReportFont);
    font.setPixelSize(qRound(kPageTextPointSize * kUnitsPerInch / kPointsPerInch));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QSizeF page = geometry.page;
    painter.drawText(QRectF(0, 0, page.width(), kHeaderHeight), Qt::AlignRight | Qt::AlignTop,
                     date);
    painter.drawText(QRectF(0, page.height() - kFooterHeight, page.width(), kFooterHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, number);
}

void Report::DrawBody(QPainter& painter, const PageGeometry& geometry, int page) {
    const double top = page * geometry.bodyHeight;
    painter.translate(0, kHeaderHeight - top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, geometry.page.width(), geometry.bodyHeight);
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
}

} // namespace orvix
