#pragma once
// "Сравнение с ДК": the differences between the open project and the
// Controller's configuration, one line each in the order they are given
// (directions, programs, calendar, channel count, ТВП delays), in a
// read-only list under a line that says how many there are; "Конфигурации
// проекта и ДК совпадают." without a list when there are none. A window of
// its own beside the main window, closed by "Закрыть". A note (what was not
// compared, e.g. the project's safety tables, which the Controller does not
// hold) stands under the summary line when one is given.

#include <QDialog>
#include <QStringList>

#include "dialogs/dialog_texts.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zenod {

// "Отличий: 3 (слева от стрелки — проект, справа — ДК)"
QString differencesSummary(qsizetype count);

class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    DifferencesDialog(const QStringList& lines, QWidget* parent = nullptr, const QString& note = {});

    QLabel* summaryView() const { return summary_; }
    QListWidget* list() const { return list_; }
    QLabel* noteView() const { return note_; }
    QPushButton* closeButton() const { return close_; }

private:
    QLabel* summary_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace zenod
