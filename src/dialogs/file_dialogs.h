#pragma once
// The open and save dialogs the file commands ask for a project file, as an
// interface that tests can script, and the QFileDialog pair behind it.

#include <QString>
#include <optional>

class QAbstractProxyModel;
class QObject;
class QWidget;

namespace zenod {

// What a file dialog is asked to show.
struct FileDialogRequest {
    QString title;          // "Открыть" or "Сохранить"
    QString suggestedFile;  // CurrentFile
    QString filterName;     // "Файлы "
    QString filterPattern;  // "*.ptm"

    // The filter as the configurator writes it: "Файлы |*.ptm".
    QString filter() const { return filterName + u'|' + filterPattern; }
    // The same filter in QFileDialog's notation: "Файлы (*.ptm)".
    QString qtFilter() const { return filterName + u'(' + filterPattern + u')'; }
};

class ProjectFileDialogs {
public:
    virtual ~ProjectFileDialogs() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFileToSave(const FileDialogRequest& request) = 0;
};

// Shown over a QFileDialog's list of files: the sizes and dates in the
// application's default locale (Russian), not the system's. For
// QFileDialog::setProxyModel, owned by `parent`.
QAbstractProxyModel* localeFileColumns(QObject* parent);

// The modal QFileDialog pair used by the configurator: Qt's own dialog (not
// the desktop's), its labels and buttons in Russian.
class QtProjectFileDialogs : public ProjectFileDialogs {
public:
    explicit QtProjectFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<QString> chooseFileToOpen(const FileDialogRequest& request) override;
    std::optional<QString> chooseFileToSave(const FileDialogRequest& request) override;

private:
    QWidget* parent_;
};

}  // namespace zenod
