#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zenod {

// "О программе...": the logo, the program's name, version and class, and
// those of the maker's contact lines that are not empty, one a line in the
// order given. It does not block the main window.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    AboutWindow(const QImage& logo, const QStringList& contactLines, QWidget* parent);
    QString text() const;

private:
    QPlainTextEdit* text_;
};

}  // namespace zenod
