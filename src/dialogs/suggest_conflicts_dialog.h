#pragma once
// "Предложить по программам": the pairs of directions that no program lets
// go together, one checkable line a pair, all ticked at first. "Добавить"
// hands back the ticked ones; "Отмена" (or closing) nothing. The dialog only
// shows and collects; the command that opened it makes the conflicts.

#include <QDialog>
#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace zenod {

class SuggestConflictsDialog : public QDialog {
    Q_OBJECT
public:
    // `pairs`: one line a pair, in the order the caller keeps them.
    SuggestConflictsDialog(const QStringList& pairs, QWidget* parent = nullptr);

    // The positions in `pairs` of the lines ticked now, in order.
    std::vector<int> ticked() const;

    QListWidget* list() const { return list_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void tickAll(bool on);

    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zenod
