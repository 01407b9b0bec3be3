#include "suggest_conflicts_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_texts.h"

namespace zenod {

namespace {

constexpr QSize ListSize{360, 300};

QString words(const char* text) { return QString::fromUtf8(text); }

}  // namespace

SuggestConflictsDialog::SuggestConflictsDialog(const QStringList& pairs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(words(dialogtext::SuggestConflictsTitle));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(words(dialogtext::SuggestConflictsIntro).arg(pairs.size()), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    list_ = new QListWidget(this);
    for (const QString& line : pairs) {
        auto* item = new QListWidgetItem(line, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    list_->setMinimumSize(ListSize);
    layout->addWidget(list_);
    auto* marks = new QHBoxLayout;
    auto* all = new QPushButton(words(dialogtext::SuggestConflictsTickAll), this);
    auto* none = new QPushButton(words(dialogtext::SuggestConflictsTickNone), this);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    marks->addWidget(all);
    marks->addWidget(none);
    marks->addStretch();
    layout->addLayout(marks);
    auto* buttons = new QDialogButtonBox(this);
    add_ = buttons->addButton(words(dialogtext::SuggestConflictsAdd), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(words(CancelCaption), QDialogButtonBox::RejectRole);
    add_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::vector<int> SuggestConflictsDialog::ticked() const
{
    std::vector<int> rows;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->checkState() == Qt::Checked)
            rows.push_back(row);
    return rows;
}

void SuggestConflictsDialog::tickAll(bool on)
{
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace zenod
