#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include "dialogs/dialog_texts.h"

namespace zenod {

namespace {

// The dialog's own texts, so that they do not depend on Qt's translations.
void nameControls(QFileDialog& dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8(dialogtext::FileLookIn));
    dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8(dialogtext::FileName));
    dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8(dialogtext::FileType));
    dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptSave
                                                 ? QString::fromUtf8(dialogtext::FileSave)
                                                 : QString::fromUtf8(dialogtext::FileOpen));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8(dialogtext::FileCancel));
}

// Qt's list of files writes sizes and dates in the system's locale; these
// columns are written again in the application's.
class LocaleFileColumns : public QIdentityProxyModel {
public:
    enum Column { SizeColumn = 1, DateColumn = 3 };

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        if (index.column() == DateColumn)
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source))
            return QString();
        const qint64 size = files->size(source);
        if (size < 1024)
            return QString::fromUtf8(dialogtext::FileBytesPattern).arg(locale.toString(size));
        return locale.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
    }
};

// The detail list's columns wide enough for a Russian size, type and date
// ("419,3 кБ", "Неизвестно", "15.12.2026 23:55"), the dialog wide enough
// for them beside a file's name.
// The side list: the computer, then the places a user keeps files in, named
// as the desktop names them whatever the folders are called on the disk.
void listPlaces(QFileDialog& dialog)
{
    const struct {
        QStandardPaths::StandardLocation location;
        const char* name;
    } places[] = {
        {QStandardPaths::DesktopLocation, dialogtext::PlaceDesktop},
        {QStandardPaths::DocumentsLocation, dialogtext::PlaceDocuments},
        {QStandardPaths::DownloadLocation, dialogtext::PlaceDownloads},
    };
    QList<QUrl> urls{QUrl(QStringLiteral("file:"))};
    QStringList names{QString()};
    for (const auto& place : places) {
        const QString folder = QStandardPaths::writableLocation(place.location);
        const QUrl url = QUrl::fromLocalFile(folder);
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !urls.contains(url)) {
            urls << url;
            names << QString::fromUtf8(place.name);
        }
    }
    dialog.setSidebarUrls(urls);
    auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QAbstractItemModel* model = side ? side->model() : nullptr;
    if (!model)
        return;
    // The list names its places after the folders, again whenever the file
    // system model reports on them: the desktop's names go back each time.
    const auto name = [model, names] {
        for (int row = 0; row < model->rowCount() && row < names.size(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!names[row].isEmpty() && index.data(Qt::DisplayRole).toString() != names[row])
                model->setData(index, names[row], Qt::DisplayRole);
        }
    };
    name();
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, name);
}

void widenColumns(QFileDialog& dialog)
{
    const auto* list = dialog.findChild<QTreeView*>();
    if (!list)
        return;
    const QFontMetrics metrics = list->fontMetrics();
    const int padding = 3 * metrics.averageCharWidth();
    for (int column = 1; column <= 3; ++column)
        list->header()->resizeSection(
            column, metrics.horizontalAdvance(QString::fromUtf8(dialogtext::FileColumnSamples[column - 1])) + padding);
    // The name takes what the others leave.
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 440)));
}

// Qt's own dialog rather than the desktop's: the desktop's speaks the
// system's language, this one Russian as the rest of the program.
std::optional<QString> chooseFile(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.suggestedFile, request.qtFilter());
    // The overwrite question is the command's own.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    nameControls(dialog);
    listPlaces(dialog);
    dialog.setProxyModel(localeFileColumns(&dialog));
    widenColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QAbstractProxyModel* localeFileColumns(QObject* parent)
{
    auto* columns = new LocaleFileColumns;
    columns->setParent(parent);
    return columns;
}

std::optional<QString> QtProjectFileDialogs::chooseFileToOpen(const FileDialogRequest& request)
{
    return chooseFile(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtProjectFileDialogs::chooseFileToSave(const FileDialogRequest& request)
{
    return chooseFile(parent_, request, QFileDialog::AcceptSave);
}

}  // namespace zenod
