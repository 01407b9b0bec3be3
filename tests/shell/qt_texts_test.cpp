// The configurator speaks Russian in Qt's own dialogs too: the buttons of
// its message boxes and the labels of its file dialogs are its own texts,
// and Qt's Russian translations, when installed, reach everything else.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QListView>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "dialog_testing.h"
#include "shell/qt_prompter.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

QString installedRussianTexts()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_ru.qm"));
}

// Qt's Russian texts installed in the application while the object lives.
class InstalledQtTexts {
public:
    InstalledQtTexts() : translator_(loadQtRussianTexts())
    {
        if (translator_)
            QCoreApplication::installTranslator(translator_.get());
    }
    ~InstalledQtTexts()
    {
        if (translator_)
            QCoreApplication::removeTranslator(translator_.get());
    }
    explicit operator bool() const { return translator_ != nullptr; }

private:
    std::unique_ptr<QTranslator> translator_;
};

constexpr const char* NoTranslations = "Qt's Russian texts are not installed (qt6-translations-l10n)";

using ButtonTexts = std::vector<std::pair<int, QString>>;  // standard button, text

struct ShownBox {
    QString title, text;
    ButtonTexts buttons;
};

// Shows `message` through QtPrompter, presses `press` and returns the answer
// and what the box showed.
std::pair<Answer, ShownBox> showAndPress(const Message& message, QMessageBox::StandardButton press)
{
    QtPrompter prompter;
    ShownBox shown;
    const Answer answer = whileModal<QMessageBox>([&] { return prompter.show(message); },
                                                  [&](QMessageBox* box) {
                                                      shown.title = box->windowTitle();
                                                      shown.text = box->text();
                                                      for (QAbstractButton* button : box->buttons())
                                                          shown.buttons.emplace_back(box->standardButton(button),
                                                                                     button->text());
                                                      std::sort(shown.buttons.begin(), shown.buttons.end());
                                                      if (QAbstractButton* button = box->button(press))
                                                          button->click();
                                                      else
                                                          box->close();
                                                  });
    return {answer, shown};
}

void expectRussianButtons()
{
    struct Case {
        const char* name;
        MessageButtons buttons;
        ButtonTexts texts;
        QMessageBox::StandardButton press;
        Answer answer;
    };
    const Case cases[] = {
        {"OK", MessageButtons::Ok, {{QMessageBox::Ok, "ОК"}}, QMessageBox::Ok, Answer::Ok},
        {"yes / no", MessageButtons::YesNo, {{QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}}, QMessageBox::No,
         Answer::No},
        {"yes / no / cancel, yes",
         MessageButtons::YesNoCancel,
         {{QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}},
         QMessageBox::Yes,
         Answer::Yes},
        {"yes / no / cancel, cancel",
         MessageButtons::YesNoCancel,
         {{QMessageBox::Yes, "Да"}, {QMessageBox::No, "Нет"}, {QMessageBox::Cancel, "Отмена"}},
         QMessageBox::Cancel,
         Answer::Cancel},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Message message{"Выход", "файл не был сохранен. Сохранить его сейчас?", MessageIcon::Question,
                              test.buttons};
        const auto [answer, shown] = showAndPress(message, test.press);
        EXPECT_EQ(shown.buttons, test.texts);
        EXPECT_EQ(shown.title, QStringLiteral("Выход"));
        EXPECT_EQ(shown.text, QStringLiteral("файл не был сохранен. Сохранить его сейчас?"));
        EXPECT_EQ(answer, test.answer);
    }
}

struct ShownFileDialog {
    bool qtsOwn = false;
    QString title;
    QStringList labels;  // look in, file name, file type, accept, reject
    QStringList filters;
    QString columnName;  // the first column of the detailed list
    QStringList places;  // the side list
};

// Shows a file dialog of `dialogs`, reads it and accepts or cancels it.
std::pair<std::optional<QString>, ShownFileDialog> showFileDialog(bool save, const FileDialogRequest& request,
                                                                  bool accept)
{
    QtProjectFileDialogs dialogs(nullptr);
    ShownFileDialog shown;
    const auto read = [&](QFileDialog* dialog) {
        shown.qtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
        shown.title = dialog->windowTitle();
        for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                                 QFileDialog::Accept, QFileDialog::Reject})
            shown.labels << dialog->labelText(label);
        shown.filters = dialog->nameFilters();
        if (const auto* list = dialog->findChild<QTreeView*>())
            shown.columnName = list->model()->headerData(0, Qt::Horizontal).toString();
        if (const auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar")))
            for (int row = 0; row < side->model()->rowCount(); ++row)
                shown.places << side->model()->index(row, 0).data().toString();
        QDialog* asDialog = dialog;  // QFileDialog's own accept() is protected
        accept ? asDialog->accept() : asDialog->reject();
    };
    const auto open = [&] { return save ? dialogs.chooseFileToSave(request) : dialogs.chooseFileToOpen(request); };
    const std::optional<QString> chosen = whileModal<QFileDialog>(open, read);
    return {chosen, shown};
}

// A path in a message stays on one line however narrow the box: that line
// never wraps. A message without one stays plain text.
TEST(QtPrompterLayout, APathKeepsToOneLine)
{
    const QString text = QString::fromUtf8("Запись в ДК не завершена. Резервная копия прежней конфигурации ДК:\n"
                                           "/home/инженер/zenod/backups/Ленина-Мира-2026-12-15-09-30-05.ptm\n\nЗаписать?");
    const std::optional<QString> kept = withPathsKeptWhole(text);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->contains(QString::fromUtf8(
        "<div style=\"white-space:pre\">/home/инженер/zenod/backups/Ленина-Мира-2026-12-15-09-30-05.ptm</div>")))
        << kept->toStdString();
    EXPECT_EQ(kept->count(QStringLiteral("white-space:pre")), 1);
    EXPECT_TRUE(withPathsKeptWhole(QStringLiteral("C:\\zenod\\a&b.ptm"))->contains(QStringLiteral("a&amp;b.ptm")));
    for (const char* plain : {"Время синхронизировано", "ДК не отвечает.\nПорт COM5.", "Порт /dev/ttyUSB0: не существует."})
        EXPECT_FALSE(withPathsKeptWhole(QString::fromUtf8(plain))) << plain;

    // The message's own button texts, in the order Yes, No, Cancel.
    QtPrompter prompter;
    QString shown;
    QStringList buttons;
    whileModal<QMessageBox>(
        [&] {
            return prompter.show({"Записать в ДК", text.toStdString(), MessageIcon::Question, MessageButtons::YesNoCancel,
                                  {"Записать резервную копию в ДК", "Открыть резервную копию", "Закрыть"}});
        },
        [&](QMessageBox* box) {
            shown = box->text();
            for (QMessageBox::StandardButton which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                buttons << box->button(which)->text();
            box->reject();
        });
    EXPECT_EQ(shown, *kept);
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("Записать резервную копию в ДК"),
                                    QString::fromUtf8("Открыть резервную копию"), QString::fromUtf8("Закрыть")}));
}

}  // namespace

TEST(QtPrompterButtons, RussianWithoutQtTranslations)
{
    expectRussianButtons();
}

TEST(QtPrompterButtons, RussianWithQtTranslations)
{
    const InstalledQtTexts texts;
    if (!texts)
        GTEST_SKIP() << NoTranslations;
    expectRussianButtons();
}

TEST(QtRussianTexts, LoadedFromTheFirstFolderThatHoldsThem)
{
    if (!QFile::exists(installedRussianTexts()))
        GTEST_SKIP() << NoTranslations;
    QTemporaryDir without, with;
    ASSERT_TRUE(QFile::copy(installedRussianTexts(), QDir(with.path()).filePath("qtbase_ru.qm")));

    EXPECT_EQ(loadQtRussianTexts({}), nullptr);
    EXPECT_EQ(loadQtRussianTexts({without.path()}), nullptr);

    const std::unique_ptr<QTranslator> copied = loadQtRussianTexts({without.path(), with.path(), QString()});
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->filePath(), QDir(with.path()).filePath("qtbase_ru.qm"));
    EXPECT_EQ(copied->translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));

    const std::unique_ptr<QTranslator> installed = loadQtRussianTexts();
    ASSERT_NE(installed, nullptr) << "Qt's translations folder comes first";
    EXPECT_EQ(installed->filePath(), installedRussianTexts());
}

// Installed, Qt's texts reach what the configurator does not name itself: a
// text field's context menu, the columns of the file dialog.
TEST(QtRussianTexts, InstalledTheyReachQtsOwnWidgets)
{
    const InstalledQtTexts texts;
    if (!texts)
        GTEST_SKIP() << NoTranslations;

    QLineEdit field(QStringLiteral("300"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(u'\t', 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("&Копировать"))) << items.join(", ").toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Выделить всё"))) << items.join(", ").toStdString();

    QTemporaryDir dir;
    const auto [chosen, shown] = showFileDialog(false, {"Открыть", dir.path() + "/", "Файлы ", "*.ptm"}, false);
    EXPECT_EQ(shown.columnName, QStringLiteral("Имя"));
}

TEST(ProjectFileDialogs, QtsOwnDialogWithRussianLabels)
{
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).filePath("cross.ptm");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        bool save;
        bool accept;
        std::optional<QString> chosen;
        const char* acceptLabel;
    };
    const Case cases[] = {
        {"open, chosen", false, true, existing, "Открыть"},
        {"open, cancelled", false, false, std::nullopt, "Открыть"},
        {"save, chosen", true, true, existing, "Сохранить"},
        {"save, cancelled", true, false, std::nullopt, "Сохранить"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString title = test.save ? "Сохранить" : "Открыть";
        const auto [chosen, shown] = showFileDialog(test.save, {title, existing, "Файлы ", "*.ptm"}, test.accept);
        EXPECT_EQ(chosen, test.chosen);
        EXPECT_TRUE(shown.qtsOwn);
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.labels, (QStringList{"Папка:", "Имя файла:", "Типы файлов:", test.acceptLabel, "Отмена"}));
        EXPECT_EQ(shown.filters, QStringList{"Файлы (*.ptm)"});
    }
}

// The side list holds the computer and the user's desktop, documents and
// downloads under their desktop names (a home folder made for the test).
TEST(ProjectFileDialogs, TheSideListHasTheUsersPlaces)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
    for (const char* folder : {"Desktop", "Documents", "Downloads"})
        QDir(home.path()).mkdir(QString::fromLatin1(folder));
    const auto [chosen, shown] = showFileDialog(false, {"Открыть", home.path() + "/", "Файлы ", "*.ptm"}, false);
    qputenv("HOME", oldHome);
    oldConfig.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(shown.places.size(), 4) << shown.places.join(", ").toStdString();
    EXPECT_EQ(shown.places.mid(1), (QStringList{"Рабочий стол", "Документы", "Загрузки"}));
}

// "Информация о ДК" lines its values up in a column whatever the font: the
// labels with their dot leaders in one column, the values in the next.
TEST(QtPrompterLayout, DotLeaderLinesBecomeTwoColumns)
{
    const QString info = QString::fromUtf8("Название ДК........... Зенод\nМодель.................. 7\n"
                                           "Микропрограмма....... 12\nКласс совместимости.. 2");
    const std::optional<QString> table = dotLeaderTable(info);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->count(QStringLiteral("<tr>")), 4);
    for (const char* cell : {"Название ДК...........</td>", ">Зенод</td>", ">Модель..................</td>",
                             ">12</td>", ">Класс совместимости..</td>", ">2</td>"})
        EXPECT_TRUE(table->contains(QString::fromUtf8(cell))) << cell << " in " << table->toStdString();
    EXPECT_TRUE(dotLeaderTable(QStringLiteral("a<b.... 1&2\nc.. >"))->contains(QStringLiteral("a&lt;b....</td>")));

    for (const char* plain : {"Время синхронизировано", "Нет связи с ДК.\nПроверьте кабель.", "Модель.................. 7",
                              "Модель.................. 7\nобычная строка"})
        EXPECT_FALSE(dotLeaderTable(QString::fromUtf8(plain))) << plain;

    QtPrompter prompter;
    QString shown;
    Qt::TextFormat format = Qt::PlainText;
    whileModal<QMessageBox>([&] { return prompter.show({"Информация о ДК", info.toStdString(), MessageIcon::Information}); },
                            [&](QMessageBox* box) {
                                shown = box->text();
                                format = box->textFormat();
                                box->accept();
                            });
    EXPECT_EQ(shown, *table);
    EXPECT_EQ(format, Qt::RichText);
}
