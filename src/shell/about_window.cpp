/*
 * Builds a non-modal window from a logo and contact lines: the constructor places the children by
 * hand, fills a read-only text box once and centres the window over its parent. Closing it
 * destroys the object, so it has to be created with new, and a pointer kept to it is dangling
 * afterwards.
 */
#include "about_window.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/shell_texts.h"

namespace zenod {

namespace {
constexpr int CompatibilityClass = 2;
}

AboutWindow::AboutWindow(const QImage& logo, const QStringList& contactLines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(shelltext::qt(shelltext::AboutTitle));
    // The children have fixed coordinates and no layout, so another size means moving them too.
    setFixedSize(390, 290);

    auto* picture = new QLabel(this);
    picture->setGeometry(10, 10, 370, 70);
    picture->setPixmap(QPixmap::fromImage(logo));

    text_ = new QPlainTextEdit(this);
    text_->setGeometry(10, 90, 370, 150);
    text_->setReadOnly(true);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(255, 255, 0));
    text_->setPalette(palette);
    QStringList lines{shelltext::qt(shelltext::AboutProgramLine), shelltext::qt(shelltext::AboutVersionLine),
                      shelltext::qt(shelltext::AboutClassPrefix) + QString::number(CompatibilityClass)};
    // A contact line the build leaves empty is left out, not shown blank.
    for (const QString& line : contactLines)
        if (!line.trimmed().isEmpty())
            lines << line;
    text_->setPlainText(lines.join(QLatin1Char('\n')));

    auto* ok = new QPushButton(shelltext::qt(shelltext::AboutOkButton), this);
    ok->setGeometry(156, 250, 78, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    // With a parent centred at (500, 400), the middle of the 390 by 290 window is (194, 144) in
    // whole pixels, so its corner goes to (306, 256).
    if (parent)
        move(parent->geometry().center() - rect().center());
}

QString AboutWindow::text() const
{
    return text_->toPlainText();
}

}  // namespace zenod
