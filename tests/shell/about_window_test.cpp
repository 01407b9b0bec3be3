// The About window shows the contact lines the build gives, in their order,
// and leaves out the empty ones without a gap.

#include <gtest/gtest.h>

#include <QImage>

#include "dialog_testing.h"
#include "shell/about_window.h"

using namespace zenod;

TEST(AboutWindowLines, EmptyContactLinesAreLeftOut)
{
    const QStringList heading = {"Программа: Конфигуратор 'Зенод'", "Версия: 1.02", "Класс : 2"};
    struct Case {
        const char* name;
        QStringList given;  // telephone, e-mail, web address, town and year
        QStringList shown;
    };
    const Case cases[] = {
        {"all given",
         {"Тел.: 8 800 000", "E-mail: dk@example.org", "Сайт: example.org", "г. Тверь, 2026"},
         {"Тел.: 8 800 000", "E-mail: dk@example.org", "Сайт: example.org", "г. Тверь, 2026"}},
        {"telephone and web address empty",
         {"", "E-mail: dk@example.org", "", "г. Тверь, 2026"},
         {"E-mail: dk@example.org", "г. Тверь, 2026"}},
        {"only the last", {"", "", " ", "г. Тверь, 2026"}, {"г. Тверь, 2026"}},
        {"none given", {"", "", "", ""}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AboutWindow window(QImage(), test.given, nullptr);
        window.show();
        EXPECT_EQ(window.text().split(u'\n'), heading + test.shown);
    }
}
