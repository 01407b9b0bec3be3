#include "qt_prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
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

// The message's own texts of its buttons, in the order Yes, No, Cancel (Ok).
void giveButtonTexts(QMessageBox& box, const Message& message)
{
    const QMessageBox::StandardButton order[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    std::size_t next = 0;
    if (message.buttons == MessageButtons::Ok) {
        if (!message.buttonTexts.empty())
            box.button(QMessageBox::Ok)->setText(QString::fromStdString(message.buttonTexts.front()));
        return;
    }
    for (QMessageBox::StandardButton which : order)
        if (QAbstractButton* button = box.button(which); button && next < message.buttonTexts.size())
            button->setText(QString::fromStdString(message.buttonTexts[next++]));
}

}  // namespace

std::optional<QString> withPathsKeptWhole(const QString& text)
{
    // A line without a space that names a folder is a path. Qt breaks a
    // line after "/" and "-" too, so the path goes into a block of its own
    // that is never wrapped.
    static const QRegularExpression path(QStringLiteral("^[^\\s]*[/\\\\][^\\s]*$"));
    const QStringList lines = text.split(u'\n');
    if (std::none_of(lines.begin(), lines.end(), [](const QString& line) { return path.match(line).hasMatch(); }))
        return std::nullopt;
    QString html;
    QStringList paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            html += QStringLiteral("<div>%1</div>").arg(paragraph.join(QStringLiteral("<br>")));
        paragraph.clear();
    };
    for (const QString& line : lines) {
        if (path.match(line).hasMatch()) {
            endParagraph();
            html += QStringLiteral("<div style=\"white-space:pre\">%1</div>").arg(line.toHtmlEscaped());
        } else if (line.isEmpty()) {
            endParagraph();
            html += QStringLiteral("<div>&nbsp;</div>");
        } else {
            paragraph << line.toHtmlEscaped();
        }
    }
    endParagraph();
    return html;
}

std::optional<QString> dotLeaderTable(const QString& text)
{
    static const QRegularExpression leader(QStringLiteral("^(.*?\\S\\.{2,}) ?(.*)$"));
    const QStringList lines = text.split(u'\n');
    if (lines.size() < 2)
        return std::nullopt;
    QString table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = leader.match(line);
        if (!match.hasMatch())
            return std::nullopt;
        table += QStringLiteral("<tr><td style=\"white-space:pre\">%1</td><td style=\"padding-left:6px\">%2</td></tr>")
                     .arg(match.captured(1).toHtmlEscaped(), match.captured(2).toHtmlEscaped());
    }
    return table + QStringLiteral("</table>");
}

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
    giveButtonTexts(box, message);
    if (const auto table = dotLeaderTable(box.text())) {
        box.setTextFormat(Qt::RichText);
        box.setText(*table);
    } else if (const auto kept = withPathsKeptWhole(box.text())) {
        box.setTextFormat(Qt::RichText);
        box.setText(*kept);
    }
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
