/*
 * Paints the tool window's logo area. ShowLogo colours the decoration, places or clears the
 * picture, and adds the title as a label. ShowInfoText builds each label from a numbered text
 * style, using the application font at the given point size. The brandings table holds positions
 * and colours, and textStyles holds the text and background pairs.
 */
#include "app/Branding.h"

#include "app/Shell.h"
#include "app/ToolMainPanel.h"
#include "toolkit/Panels.h"

#include <QApplication>
#include <QLabel>

namespace orvix {

namespace {

struct Branding {
    QColor decoration;
    const char* bitmap; // nullptr: no picture
    int pictureTop, pictureLeft;
    int titleStyle, titleLeft, titleTop, titlePointSize;
};

// Only the neutral branding is used; the table keeps the shape of a branding in one place.
const Branding brandings[] = {
    {Qt::white, nullptr, 5, 800, 2, 280, 20, 22},
};

struct TextStyle {
    QColor text;
    QColor background; // transparent: the window shows through
};

const TextStyle textStyles[] = {
    {QColor(128, 128, 128), Qt::white},
    {Qt::black, Qt::white},
    {Qt::white, Qt::transparent},
};

// The run-time's "NIApp" font is the platform's application font; the label takes the
// application's family with the requested size.
void ShowInfoText(int style, const QString& text, int left, int top, int pointSize) {
    // Style numbers count from 1, so style 3 reads textStyles[2]: white text on a transparent
    // background.
    const TextStyle& s = textStyles[style - 1];
    // Every call adds a new label to the content widget, and labels from earlier calls stay.
    auto* line = new QLabel(text, panels().toolmainpanel->content);
    line->setAccessibleName(text);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    line->setFont(font);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, s.text);
    palette.setColor(QPalette::Window, s.background);
    line->setPalette(palette);
    // The background is filled only for an opaque style. With the transparent style the window
    // shows through.
    line->setAutoFillBackground(s.background.alpha() != 0);
    // The label is sized to its text in the chosen font, then placed with its top-left corner at
    // the given point.
    line->adjustSize();
    line->move(left, top);
    line->show();
}

} // namespace

void ShowLogo(int branding) {
    // An index outside the table leaves the logo area untouched. With one entry, only branding 0
    // draws.
    if (branding < 0 || branding >= static_cast<int>(std::size(brandings)))
        return;
    // The title is cut to at most 51 characters.
    const QString title = QString::fromLatin1(kToolTitle).left(51);
    const Branding& b = brandings[branding];
    QPalette palette = panels().toolmainpanel->logoDecoration->palette();
    palette.setColor(QPalette::Window, b.decoration);
    panels().toolmainpanel->logoDecoration->setPalette(palette);
    panels().toolmainpanel->logoDecoration->setAutoFillBackground(true);
    panels().toolmainpanel->logoPicture->move(b.pictureLeft, b.pictureTop);
    if (b.bitmap)
        panels().toolmainpanel->logoPicture->setPixmap(QPixmap(QString::fromLatin1(b.bitmap)));
    else
        panels().toolmainpanel->logoPicture->clear();
    // With the one branding, this draws the title in style 2 (black on white) at (280, 20) in 22
    // points.
    ShowInfoText(b.titleStyle, title, b.titleLeft, b.titleTop, b.titlePointSize);
}

// The first argument is ignored, because the style is fixed by the function's number.
void ShowInfoText1(int, const QString& text, int left, int top, int pointSize) {
    ShowInfoText(1, text, left, top, pointSize);
}

void ShowInfoText2(int, const QString& text, int left, int top, int pointSize) {
    ShowInfoText(2, text, left, top, pointSize);
}

void ShowInfoText3(int, const QString& text, int left, int top, int pointSize) {
    ShowInfoText(3, text, left, top, pointSize);
}

} // namespace orvix
