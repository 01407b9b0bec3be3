#include "qt_prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <utility>

#include "shell/shell_texts.h"

namespace zenod {
namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The buttons' own texts, so that they do not depend on Qt's translations.
constexpr std::pair<QMessageBox::StandardButton, std::string_view> ButtonTexts[] = {
    {QMessageBox::Ok, shelltext::MessageOkButton},
    {QMessageBox::Yes, shelltext::MessageYesButton},
    {QMessageBox::No, shelltext::MessageNoButton},
    {QMessageBox::Cancel, shelltext::MessageCancelButton},
};

void nameButtons(QMessageBox& box)
{
    for (const auto& [which, text] : ButtonTexts)
        if (QAbstractButton* button = box.button(which))
            button->setText(shelltext::qt(text));
}

}  // namespace

Answer QtPrompter::show(const Message& message)
{
    QMessageBox box(boxIcon(message.icon), QString::fromStdString(message.title), QString::fromStdString(message.text),
                    QMessageBox::NoButton, parent_);
    switch (message.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    nameButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return message.buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

QStringList qtTranslationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

std::unique_ptr<QTranslator> loadQtRussianTexts(const QStringList& folders)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders)
        if (!folder.isEmpty() && translator->load(QString::fromLatin1(QtRussianTextsFile), folder))
            return translator;
    return nullptr;
}

}  // namespace zenod
