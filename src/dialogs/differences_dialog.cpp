#include "differences_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zenod {

namespace {

constexpr QSize ListSize{560, 360};

}  // namespace

QString differencesSummary(qsizetype count)
{
    return QString::fromUtf8(dialogtext::DifferencesSummary).arg(count);
}

DifferencesDialog::DifferencesDialog(const QStringList& lines, QWidget* parent, const QString& note)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromUtf8(DifferencesTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(lines.isEmpty() ? QString::fromUtf8(DifferencesEqualText) : differencesSummary(lines.size()),
                          this);
    layout->addWidget(summary_);
    note_ = new QLabel(note, this);
    note_->setWordWrap(true);
    note_->setVisible(!note.isEmpty());
    layout->addWidget(note_);
    list_ = new QListWidget(this);
    list_->addItems(lines);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // read-only; lines may be selected to copy
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMinimumSize(ListSize);
    list_->setVisible(!lines.isEmpty());
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    close_ = buttons->addButton(QString::fromUtf8(dialogtext::DifferencesClose), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zenod
