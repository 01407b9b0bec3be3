#pragma once
// User messages as modal message boxes, and Qt's own texts in Russian.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "model/prompter.h"

class QTranslator;

namespace zenod {

// Shows every message in a QMessageBox whose buttons read "ОК", "Да",
// "Нет" and "Отмена" whether or not Qt's translations are installed, or the
// message's own button texts.
class QtPrompter : public Prompter {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer show(const Message& message) override;

private:
    QPointer<QWidget> parent_;
};

// A message whose every line (two or more) is a label with a dot leader and
// a value ("Модель.................. 7") as a two-column table, so that the
// values line up whatever the font; nothing for any other message.
std::optional<QString> dotLeaderTable(const QString& text);

// A message with a line that is a file's path (no space, a folder
// separator) as rich text in which that line never wraps, so that the path
// reads (and is copied) whole; nothing for a message without one.
std::optional<QString> withPathsKeptWhole(const QString& text);

// The file of Qt's own Russian texts: the standard dialogs' buttons and
// labels, the context menu of a text field.
inline constexpr const char* QtRussianTextsFile = "qtbase_ru";

// Where that file is looked for, in order: Qt's translations folder, then
// "translations" beside the program (where a copied-out installation has it).
QStringList qtTranslationFolders();

// Qt's Russian texts from the first of `folders` that holds them, ready for
// QCoreApplication::installTranslator; nothing when none does (Qt then
// speaks English, the message boxes' buttons stay Russian).
std::unique_ptr<QTranslator> loadQtRussianTexts(const QStringList& folders = qtTranslationFolders());

}  // namespace zenod
