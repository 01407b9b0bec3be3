/*
 * Builds the editing dialogs as children of one shared main window, drives them with simulated
 * clicks and keys, and checks what they show and what they hand to their callbacks. Small factory
 * functions supply a dialog with fixed arguments, and a parameterised fixture runs the common
 * checks on window flags, placement and closing over a table of such factories. A layout table and
 * separate tests per dialog cover the rest. Dialogs delete themselves after closing, so tests that
 * close one on purpose mostly track it with a QPointer and deliver the deferred deletion by hand,
 * since no event loop is running.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "dialogs/editing_dialogs.h"
#include "support/image_probe.h"
#include "views/pictures/pictures.h"

// Stands in the global namespace, where QString lives, because GoogleTest finds PrintTo by
// argument-dependent lookup and would miss an overload inside zenod.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zenod {
namespace {

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Both statics are initialised once, in this order, so the pictures load a single time and the
// returned reference stays valid for the dialogs. The expectation runs on every call, so a failed
// load is reported in each test that asks for pictures.
const Pictures& pictures()
{
    static Pictures loaded;
    static const std::string error = loaded.load();
    EXPECT_EQ(error, "");
    return loaded;
}

// The main window the dialogs belong to. It outlives the tests and is never
// destroyed: the QApplication is gone before static objects are.
QWidget& mainWindow()
{
    static auto* window = new QWidget;
    return *window;
}

// The button or label showing exactly `text`.
QWidget* withText(QWidget* dialog, const QString& text)
{
    // Buttons are searched first, so a caption shared by a button and a label yields the button.
    // QAbstractButton also covers radio buttons. A null result means that nothing carries the
    // caption.
    for (auto* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// Null if no widget has the caption and also if the one found is not a push button, so callers
// check before clicking.
QPushButton* cancelOf(QWidget* dialog) { return qobject_cast<QPushButton*>(withText(dialog, QStringLiteral("Отмена"))); }

using MakeDialog = std::function<EditingDialog*()>;

// An unchecked downcast: Dialog must be the class that the factory really created, otherwise the
// behaviour is undefined.
template <class Dialog>
Dialog* as(EditingDialog* dialog)
{
    return static_cast<Dialog*>(dialog);
}

EditingDialog* stepDialog(StepProperties initial = {StepPhase, 10, 20})
{
    // The step index counts from 0, so 4 appears as №5 in the title. Answering true lets OK close
    // the dialog.
    return new StepPropertiesDialog(4, initial, [](const StepProperties&) { return true; }, &mainWindow());
}

EditingDialog* cellDialog(CellVariant variant)
{
    // Direction 2 and step 7 count from 0 and give the title "Напр.№3  Такт№8", the same for all
    // variants.
    return new CellStateDialog(variant, 2, 7, pictures(), [](SignalCode) {}, &mainWindow());
}

EditingDialog* kindDialog(KindChoices choices = {})
{
    return new DirectionKindDialog(pictures(), choices, [](int) { return true; }, &mainWindow());
}

// Channel 0 among the defaults is the entry listed as "нет".
EditingDialog* directionCellDialog(std::vector<int> channels = {2, 0, 3},
                                   std::optional<MonitorMode> mode = MonitorCurrent, bool offered = true)
{
    // Indexes 11 and 6 appear in the title as №12 and №7.
    return new DirectionCellDialog(11, 6, std::move(channels), mode, offered, [](const CellSettings&) {},
                                   &mainWindow());
}

EditingDialog* alarmDialog(AlarmDialog::Mode mode, AlarmValues initial = {})
{
    return new AlarmDialog(mode, initial, [](const AlarmValues&) { return true; }, &mainWindow());
}

// Every dialog: its title, client area and where it opens (nothing: centred
// on the main window).
struct DialogCase {
    const char* name;
    // A factory, not a finished dialog, because the table is built while the tests are being
    // registered and the widgets should come into being in the test itself. It also lets one test
    // make a second dialog of the same sort.
    MakeDialog make;
    QString title;
    QSize client;
    // The pointer's position measured from the dialog's top left corner. With {130, 47} and the
    // pointer at {500, 400} the dialog opens at {370, 353}.
    std::optional<QPoint> offset;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

std::vector<DialogCase> dialogCases()
{
    const QString cellTitle = QStringLiteral("Напр.№3  Такт№8");
    // The variant is captured by value because the stored factory is called long after this helper
    // has returned.
    const auto cell = [&](const char* name, CellVariant v, QSize client, QPoint offset) {
        return DialogCase{name, [v] { return cellDialog(v); }, cellTitle, client, offset};
    };
    // The names become the test names, so they must be unique and consist of letters and digits.
    // The final letter of the Cell names is also read by publishedOffset.
    return {
        // The letter before "№" is a Latin a.
        {"StepProperties", [] { return stepDialog(); }, QStringLiteral("Свойства такт") + u'a' + QStringLiteral("№5"),
         {260, 97}, QPoint(130, 47)},
        cell("CellA", CellVariant::A, {441, 96}, {156, 48}),
        cell("CellB", CellVariant::B, {161, 96}, {80, 48}),
        cell("CellC", CellVariant::C, {231, 92}, {115, 46}),
        cell("CellD", CellVariant::D, {161, 96}, {80, 48}),
        cell("CellE", CellVariant::E, {231, 92}, {115, 46}),
        cell("CellF", CellVariant::F, {231, 92}, {115, 46}),
        cell("CellG", CellVariant::G, {161, 92}, {80, 46}),
        {"DirectionKind", [] { return kindDialog(); }, QStringLiteral("Направления"), {493, 165}, QPoint(177, 62)},
        {"DirectionCell", [] { return directionCellDialog(); }, QStringLiteral("Напр.№12  Ячейка №7"), {275, 116},
         QPoint(137, 58)},
        {"AddAlarm", [] { return alarmDialog(AlarmDialog::Mode::Add); }, QStringLiteral("Добавить будильник"),
         {266, 117}, std::nullopt},
        {"EditAlarm", [] { return alarmDialog(AlarmDialog::Mode::Edit); }, QStringLiteral("Редактировать будильник"),
         {266, 117}, std::nullopt},
    };
}

// The offset a pointer-placed dialog publishes for its owner.
QPoint publishedOffset(const char* name)
{
    const std::string n = name;
    if (n == "StepProperties")
        return StepPropertiesDialog::Offset;
    if (n == "DirectionKind")
        return DirectionKindDialog::Offset;
    if (n == "DirectionCell")
        return DirectionCellDialog::Offset;
    // The last letter picks the variant: "CellC" gives 'C' - 'A' = 2. This relies on the
    // enumerators A to G having the values 0 to 6. The alarm names must not arrive here; the
    // placement test returns earlier for cases without an offset.
    return cellDialogOffset(static_cast<CellVariant>(n.back() - 'A'));
}

class EveryDialog : public ::testing::TestWithParam<DialogCase> {
protected:
    // Owned here because the parent window is never destroyed and would not free the dialog. A
    // test that lets the dialog close must release it first.
    std::unique_ptr<EditingDialog> dialog{GetParam().make()};
};

TEST_P(EveryDialog, IsAFixedModalChildWindowWithoutCloseBox)
{
    EXPECT_EQ(dialog->windowTitle(), GetParam().title);
    EXPECT_EQ(dialog->size(), GetParam().client);
    // Equal minimum and maximum sizes are what keeps the user from resizing the dialog.
    EXPECT_EQ(dialog->minimumSize(), GetParam().client);
    EXPECT_EQ(dialog->maximumSize(), GetParam().client);
    EXPECT_EQ(dialog->parentWidget(), &mainWindow());
    // A widget with a parent is normally embedded in it; being a window as well makes it a
    // separate top-level dialog that still belongs to the main window.
    EXPECT_TRUE(dialog->isWindow());
    const Qt::WindowFlags flags = dialog->windowFlags();
    // CustomizeWindowHint switches off the default title bar hints, so the title has to be
    // requested explicitly and the close button stays away.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // The owner must not keep using a plain pointer after the dialog has closed.
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dialog->isVisible()) << "the owner shows it once placed";
}

TEST_P(EveryDialog, OpensAtThePointerOrCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (!GetParam().offset) {
        // The main window gets a known place inside the usable screen area and is larger than the
        // alarm dialogs, so centring one on it needs no correction at the screen edge.
        mainWindow().setGeometry(screen.left() + 40, screen.top() + 30, 400, 300);
        dialog->centreOn(&mainWindow());
        // Both sides are measured with the window frame, because pos() refers to the frame's
        // corner and not to the client area.
        EXPECT_EQ(QRect(dialog->pos(), dialog->frameSize()).center(), mainWindow().frameGeometry().center());
        return;
    }
    const QPoint offset = *GetParam().offset;
    // The owner passes the published constant to placeNearPointer, so it has to agree with the
    // offset in the table.
    EXPECT_EQ(publishedOffset(GetParam().name), offset);

    const QPoint middle = screen.center();
    dialog->placeNearPointer(middle, offset);
    EXPECT_EQ(dialog->pos(), middle - offset);

    // Near a corner it is moved in by the overlap, just far enough.
    const QSize size = dialog->frameSize();
    // Without correction the dialog would lie almost wholly off the screen. QRect::bottomRight is
    // the last pixel inside, hence the added 1: with a right edge of 1023 a frame 260 wide starts
    // at 1023 - 260 + 1 = 764 and covers 764 to 1023.
    dialog->placeNearPointer(screen.bottomRight(), {0, 0});
    EXPECT_EQ(dialog->pos(), screen.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1));
    // Here subtracting the offset leads past the top and left edges, and the dialog is moved back
    // exactly to the corner.
    dialog->placeNearPointer(screen.topLeft(), offset);
    EXPECT_EQ(dialog->pos(), screen.topLeft());
}

TEST_P(EveryDialog, CancelAndEscapeCloseItAndReportFinished)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Отмена");
        // The first round takes the fixture's dialog out of its unique_ptr, because the dialog
        // deletes itself on closing and would otherwise be freed twice. By the second round that
        // one is gone, so the factory makes another.
        QPointer<EditingDialog> shown = escape ? GetParam().make() : dialog.release();
        shown->show();
        // The spy has to be connected before the key or click, since it records just the signals
        // sent after its creation.
        QSignalSpy finished(shown.data(), &QDialog::finished);
        if (escape) {
            QTest::keyClick(shown.data(), Qt::Key_Escape);
        } else {
            ASSERT_NE(cancelOf(shown), nullptr);
            QTest::mouseClick(cancelOf(shown), Qt::LeftButton);
        }
        // Asserted, not expected, because front() on an empty list in the next line is undefined.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.front().front().toInt(), QDialog::Rejected);
        // Closing posts a deferred deletion that an event loop would normally carry out. Sending
        // it here destroys the dialog at once, which the QPointer shows by turning null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull()) << "deleted once closed";
    }
}

INSTANTIATE_TEST_SUITE_P(EditingDialogs, EveryDialog, ::testing::ValuesIn(dialogCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the key controls lie in the client area.
struct PlaceCase {
    MakeDialog make;
    // Looks the control up in a freshly made dialog, so one table row can be written without any
    // widget existing yet.
    std::function<QWidget*(EditingDialog*)> control;
    QRect area;
};

// The lambda keeps the bare pointer, so the text must outlive it; string literals do.
std::function<QWidget*(EditingDialog*)> captioned(const char* text)
{
    return [text](EditingDialog* d) { return withText(d, QString::fromUtf8(text)); };
}

// Takes the first group box, or null if the dialog has none. The alarm rows in the layout table do
// not ask for a frame.
QWidget* frameOf(EditingDialog* d) { return d->findChild<QGroupBox*>(); }

TEST(EditingDialogLayout, ControlsLieWhereTheLayoutPutsThem)
{
    const MakeDialog step = [] { return stepDialog(); };
    const MakeDialog kind = [] { return kindDialog(); };
    const MakeDialog cellA = [] { return cellDialog(CellVariant::A); };
    const MakeDialog cellC = [] { return cellDialog(CellVariant::C); };
    const MakeDialog cellG = [] { return cellDialog(CellVariant::G); };
    const MakeDialog dirCell = [] { return directionCellDialog(); };
    const MakeDialog alarm = [] { return alarmDialog(AlarmDialog::Mode::Add); };
    // Two steps: the outer call fixes the button index, and the returned lambda fetches that
    // button from whichever dialog the row creates.
    const auto picture = [](std::size_t i) {
        return [i](EditingDialog* d) -> QWidget* { return as<CellStateDialog>(d)->pictureButtons().at(i); };
    };
    const auto kindButton = [](int i) {
        return [i](EditingDialog* d) -> QWidget* { return as<DirectionKindDialog>(d)->kindButton(i); };
    };
    // Areas are x, y, width and height. Captions must match the dialogs character for character,
    // including the leading blank in those that begin with " - ".
    const std::vector<PlaceCase> cases{
        {step, captioned("Вид такта"), {15, 15, 57, 15}},
        {step, [](auto* d) -> QWidget* { return as<StepPropertiesDialog>(d)->kindList(); }, {15, 35, 100, 20}},
        {step, captioned("Т мин"), {125, 15, 55, 15}},
        {step, [](auto* d) -> QWidget* { return as<StepPropertiesDialog>(d)->tminField(); }, {125, 35, 55, 20}},
        {step, captioned("Т осн"), {190, 15, 42, 15}},
        {step, [](auto* d) -> QWidget* { return as<StepPropertiesDialog>(d)->tmainField(); }, {190, 35, 55, 20}},
        {step, captioned("Ок"), {85, 70, 75, 20}},
        {step, captioned("Отмена"), {180, 70, 75, 20}},
        {step, frameOf, {5, 0, 250, 65}},
        {cellA, picture(0), {15, 20, 63, 33}},
        {cellA, picture(5), {365, 20, 63, 33}},
        {cellA, captioned("Отмена"), {365, 70, 65, 20}},
        {cellA, frameOf, {5, 5, 431, 60}},
        {cellC, picture(2), {155, 15, 63, 33}},
        {cellC, captioned("Отмена"), {155, 65, 65, 20}},
        {cellG, picture(1), {85, 15, 63, 33}},
        {cellG, captioned("Отмена"), {85, 65, 65, 20}},
        {cellG, frameOf, {5, 0, 152, 60}},
        {kind, kindButton(0), {20, 15, 63, 33}},
        {kind, kindButton(2), {20, 95, 63, 33}},
        {kind, kindButton(5), {190, 93, 63, 33}},
        {kind, kindButton(7), {360, 55, 63, 33}},
        {kind, captioned(" - Транспортный"), {85, 20, 90, 20}},
        {kind, captioned(" - Трамвайный"), {85, 100, 90, 20}},
        {kind, captioned(" - Сек.красный"), {255, 20, 90, 15}},
        {kind, captioned(" - Сек.желтый"), {260, 60, 90, 15}},
        {kind, captioned(" - ТВП2"), {428, 60, 90, 15}},
        {kind, captioned("Отмена"), {400, 140, 80, 20}},
        {kind, frameOf, {5, 0, 480, 135}},
        {dirCell, captioned("Номер канала"), {20, 20, 90, 15}},
        {dirCell, [](auto* d) -> QWidget* { return as<DirectionCellDialog>(d)->channelList(); }, {20, 40, 90, 20}},
        {dirCell, captioned("Контроль тока"), {125, 20, 100, 15}},
        {dirCell, captioned("Контроль напржения"), {125, 40, 134, 15}},
        {dirCell, captioned("Контроль выкл."), {125, 60, 134, 15}},
        {dirCell, captioned("Ок"), {130, 90, 60, 20}},
        {dirCell, captioned("Отмена"), {205, 90, 60, 20}},
        {dirCell, frameOf, {5, 5, 265, 80}},
        {alarm, captioned("Час"), {5, 30, 40, 15}},
        {alarm, [](auto* d) -> QWidget* { return as<AlarmDialog>(d)->hourList(); }, {5, 50, 45, 20}},
        {alarm, captioned("Минут"), {65, 30, 40, 15}},
        {alarm, [](auto* d) -> QWidget* { return as<AlarmDialog>(d)->minuteList(); }, {65, 50, 45, 20}},
        {alarm, captioned("Программа №"), {130, 30, 75, 15}},
        {alarm, [](auto* d) -> QWidget* { return as<AlarmDialog>(d)->programList(); }, {130, 50, 65, 20}},
        {alarm, captioned("Ок"), {90, 80, 80, 25}},
        {alarm, captioned("Отмена"), {180, 80, 80, 25}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The finders have no names, so the row number is what identifies a failing control.
        SCOPED_TRACE(::testing::Message() << "case " << i);
        std::unique_ptr<EditingDialog> dialog{cases[i].make()};
        QWidget* control = cases[i].control(dialog.get());
        ASSERT_NE(control, nullptr);
        // geometry() is relative to the parent. A control placed inside the group box would report
        // other coordinates, so the positions mean client area positions just because the dialog
        // itself is the parent.
        EXPECT_EQ(control->parentWidget(), dialog.get());
        EXPECT_EQ(control->geometry(), cases[i].area);
    }
}

// --- Step properties ---------------------------------------------------------

TEST(EditingDialogStepProperties, SelectsTheStoredKindAndShowsTminOnlyForAPhase)
{
    struct Case {
        std::int32_t kind;
        int selected;
        bool tminShown;
    };
    // Kinds that the list of four does not offer, such as StepEmpty, 5, -1 and Int32Max, must
    // leave nothing selected (-1) instead of falling back to the first entry.
    for (const Case c : {Case{StepPhase, 0, true}, Case{StepIntermediate, 1, false}, Case{StepTvp1, 2, false},
                         Case{StepTvp2, 3, false}, Case{StepEmpty, -1, false}, Case{5, -1, false},
                         Case{-1, -1, false}, Case{Int32Max, -1, false}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        std::unique_ptr<EditingDialog> made{stepDialog({c.kind, 7, 9})};
        auto* dialog = as<StepPropertiesDialog>(made.get());
        EXPECT_EQ(dialog->kindList()->currentIndex(), c.selected);
        EXPECT_EQ(dialog->kindList()->count(), 4);
        // isHidden is asked because the dialog is not shown here; isVisible would be false for
        // every control in it.
        EXPECT_EQ(dialog->tminField()->isHidden(), !c.tminShown);
        EXPECT_EQ(dialog->tminLabel()->isHidden(), !c.tminShown);
        // The stored minimum is filled in even when its field is hidden.
        EXPECT_EQ(dialog->tminField()->text(), QStringLiteral("7"));
        EXPECT_EQ(dialog->tmainField()->text(), QStringLiteral("9"));
    }
}

TEST(EditingDialogStepProperties, ChangingTheKindHidesAndShowsTminKeepingItsValue)
{
    std::unique_ptr<EditingDialog> made{stepDialog({StepPhase, 12, 30})};
    auto* dialog = as<StepPropertiesDialog>(made.get());
    // Shown first, because a child widget counts as visible only while its window is.
    dialog->show();
    const QStringList names{QStringLiteral("Фаза"), QStringLiteral("Промтакт"), QStringLiteral("ТВП1"),
                            QStringLiteral("ТВП2")};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(dialog->kindList()->itemText(i), names[i]);

    // The sequence leaves the phase entry and comes back to it twice, so the field has to reappear
    // as well as vanish.
    for (const int index : {1, 0, 3, 2, 0}) {
        dialog->kindList()->setCurrentIndex(index);
        EXPECT_EQ(dialog->tminField()->isVisible(), index == 0) << names[index].toStdString();
        EXPECT_EQ(dialog->tminLabel()->isVisible(), index == 0) << names[index].toStdString();
    }
    // Hiding the field must not clear it: the 12 set at the start is still there after two rounds.
    EXPECT_EQ(dialog->values().tmin, 12);
}

TEST(EditingDialogStepProperties, OkHandsTheFieldsAsNumbersWithoutWrapping)
{
    struct Case {
        // An index into the kind list, not a kind; -1 clears the selection.
        int selected;
        const char* tmin;
        const char* tmain;
        StepProperties expected;
    };
    // An empty field counts as 0 and leading zeros are dropped, so "007" is 7. No selection hands
    // StepEmpty but keeps the time 3. 2147483648 is one more than fits and is held at Int32Max.
    const std::vector<Case> cases{
        {0, "10", "255", {StepPhase, 10, 255}},
        {1, "", "007", {StepIntermediate, 0, 7}},
        {-1, "3", "", {StepEmpty, 3, 0}},
        {3, "2147483647", "2147483648", {StepTvp2, Int32Max, Int32Max}},
        // 2^32 + 1 and more: would wrap into a small valid time.
        {2, "4294967297", "99999999999999999999999", {StepTvp1, Int32Max, Int32Max}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tmin << " / " << c.tmain);
        std::optional<StepProperties> handed;
        // Answering false keeps the dialog open after the click. It is a local variable here, and
        // a dialog that closes schedules its own deletion.
        StepPropertiesDialog dialog(0, {}, [&](const StepProperties& v) { handed = v; return false; }, &mainWindow());
        dialog.kindList()->setCurrentIndex(c.selected);
        dialog.tminField()->setText(QString::fromUtf8(c.tmin));
        dialog.tmainField()->setText(QString::fromUtf8(c.tmain));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Proves that OK reached the callback before the optional is dereferenced.
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->kind, c.expected.kind);
        EXPECT_EQ(handed->tmin, c.expected.tmin);
        EXPECT_EQ(handed->tmain, c.expected.tmain);
    }
}

TEST(EditingDialogStepProperties, TimeFieldsTakeOnlyDigits)
{
    std::unique_ptr<EditingDialog> made{stepDialog({StepPhase, 0, 0})};
    auto* dialog = as<StepPropertiesDialog>(made.get());
    for (QLineEdit* field : {dialog->tminField(), dialog->tmainField()}) {
        // The field opens with "0", which would otherwise stand in the typed text.
        field->clear();
        // The letter, minus, blank and comma are refused one by one while typing goes on, which
        // leaves "123".
        QTest::keyClicks(field, QStringLiteral("1a-2 ,3"));
        EXPECT_EQ(field->text(), QStringLiteral("123"));
    }
}

// --- The dialogs whose callback decides whether they close ---------------------

TEST(EditingDialogs, ARefusedChoiceKeepsTheDialogOpen)
{
    // Covers the dialogs whose callback returns an answer. The callbacks of the cell and direction
    // cell dialogs return nothing, so they cannot refuse a choice.
    struct Case {
        const char* name;
        std::function<EditingDialog*(bool answer, int& calls)> make;
        std::function<void(EditingDialog*)> choose;
    };
    const std::vector<Case> cases{
        {"step properties",
         [](bool answer, int& calls) {
             // The answer is copied, while the counter is captured by reference so the loop below
             // can read it. The counter therefore has to outlive the dialog.
             return new StepPropertiesDialog(0, {StepPhase, 5, 5}, [answer, &calls](const StepProperties&) {
                 ++calls;
                 return answer;
             }, &mainWindow());
         },
         [](EditingDialog* d) { QTest::mouseClick(as<StepPropertiesDialog>(d)->okButton(), Qt::LeftButton); }},
        {"direction kind",
         [](bool answer, int& calls) {
             return new DirectionKindDialog(pictures(), {}, [answer, &calls](int) {
                 ++calls;
                 return answer;
             }, &mainWindow());
         },
         [](EditingDialog* d) { QTest::mouseClick(as<DirectionKindDialog>(d)->kindButton(2), Qt::LeftButton); }},
        {"alarm",
         [](bool answer, int& calls) {
             return new AlarmDialog(AlarmDialog::Mode::Add, {}, [answer, &calls](const AlarmValues&) {
                 ++calls;
                 return answer;
             }, &mainWindow());
         },
         [](EditingDialog* d) { QTest::mouseClick(as<AlarmDialog>(d)->okButton(), Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (answer ? ", accepted" : ", refused"));
            int calls = 0;
            // A QPointer, because an accepted dialog destroys itself and the test must notice that
            // without touching freed memory.
            QPointer<EditingDialog> dialog = c.make(answer, calls);
            dialog->show();
            QSignalSpy finished(dialog.data(), &QDialog::finished);
            c.choose(dialog);
            // The callback runs once per choice, whichever way it answers.
            EXPECT_EQ(calls, 1);
            if (answer) {
                ASSERT_EQ(finished.count(), 1);
                EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(dialog.isNull());
            } else {
                EXPECT_EQ(finished.count(), 0);
                EXPECT_TRUE(dialog->isVisible());
                // A refused dialog is still open and its parent is never destroyed, so nothing
                // else would free it. Doing it here also ends the dialog before its counter goes
                // out of scope.
                delete dialog.data();
            }
        }
    }
}

// --- Cell signal -----------------------------------------------------------------

TEST(EditingDialogCellState, EachPictureButtonSetsItsCodeAndCloses)
{
    struct Case {
        CellVariant variant;
        // The codes in button order; their number is also the number of buttons expected.
        std::vector<SignalCode> codes;
    };
    // Variants B and G offer the same two codes; in the table of dialogs above they differ in
    // height, 96 against 92.
    const std::vector<Case> cases{
        {CellVariant::A,
         {SignalRed, SignalYellow, SignalGreen, SignalRedYellow, SignalYellowFlashing, SignalGreenFlashing}},
        {CellVariant::B, {SignalRed, SignalGreen}},
        {CellVariant::C, {SignalRed, SignalGreen, SignalGreenFlashing}},
        {CellVariant::D, {SignalRed, SignalDark}},
        {CellVariant::E, {SignalGreen, SignalGreenFlashing, SignalDark}},
        {CellVariant::F, {SignalYellow, SignalYellowFlashing, SignalDark}},
        {CellVariant::G, {SignalRed, SignalGreen}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "variant " << char('A' + static_cast<int>(c.variant)) << ", button "
                                              << i);
            // A list and not a single value, so that a second call of the callback would show up
            // in the comparison.
            std::vector<SignalCode> picked;
            // Made with new because picking a signal closes the dialog, which then deletes itself.
            QPointer<CellStateDialog> dialog =
                new CellStateDialog(c.variant, 0, 0, pictures(), [&](SignalCode code) { picked.push_back(code); },
                                    &mainWindow());
            // Checked before indexing, as the next line reads button i directly.
            ASSERT_EQ(dialog->pictureButtons().size(), c.codes.size());
            QPushButton* button = dialog->pictureButtons()[i];
            EXPECT_EQ(button->iconSize(), QSize(63, 33));
            // The icon is compared with the tile of the very code the click must hand over, so a
            // picture paired with the wrong code is caught.
            EXPECT_TRUE(testing::showsPicture(button->icon().pixmap(63, 33).toImage(), {0, 0},
                                              pictures().signalTile(c.codes[i])));
            dialog->show();
            QSignalSpy finished(dialog.data(), &QDialog::finished);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(picked, std::vector<SignalCode>{c.codes[i]});
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(dialog.isNull());
        }
    }
}

// --- Direction kind ----------------------------------------------------------------

TEST(EditingDialogDirectionKind, EachButtonShowsItsPictureAndHandsItsKind)
{
    // The kind each button hands over, by button position. Button 2, for example, must give
    // KindTramLeft.
    const std::array<int, 8> kinds{KindTransport,     KindPedestrian,   KindTramLeft, KindSectionRed,
                                   KindSectionYellow, KindSectionGreen, KindTvp1, KindTvp2};
    for (int i = 0; i < DirectionKindDialog::ButtonCount; ++i) {
        SCOPED_TRACE(::testing::Message() << "button " << i);
        std::vector<int> picked;
        // Refusing the kind keeps this local dialog open after the click.
        DirectionKindDialog dialog(pictures(), {}, [&](int kind) { picked.push_back(kind); return false; },
                                   &mainWindow());
        // The picture is looked up by button position, while the click is compared with the kind
        // from the table.
        EXPECT_TRUE(testing::showsPicture(dialog.kindButton(i)->icon().pixmap(63, 33).toImage(), {0, 0},
                                          pictures().kindButton(i)));
        QTest::mouseClick(dialog.kindButton(i), Qt::LeftButton);
        EXPECT_EQ(picked, std::vector<int>{kinds[static_cast<std::size_t>(i)]});
    }
}

TEST(EditingDialogDirectionKind, TvpButtonsAndLabelsFollowTheChoices)
{
    for (const KindChoices choices : {KindChoices{true, true}, KindChoices{false, true}, KindChoices{true, false},
                                      KindChoices{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "ТВП1 " << choices.tvp1 << ", ТВП2 " << choices.tvp2);
        std::unique_ptr<EditingDialog> made{kindDialog(choices)};
        auto* dialog = as<DirectionKindDialog>(made.get());
        for (int i = 0; i < DirectionKindDialog::ButtonCount; ++i) {
            // Buttons 6 and 7 are ТВП1 and ТВП2 and follow their own flags; the other six are
            // enabled whatever the choices are.
            const bool expected = i == 6 ? choices.tvp1 : i == 7 ? choices.tvp2 : true;
            EXPECT_EQ(dialog->kindButton(i)->isEnabled(), expected) << "button " << i;
            EXPECT_EQ(dialog->kindLabel(i)->isEnabled(), expected) << "label " << i;
        }
        int clicks = 0;
        // A second dialog with the same choices, because the one from kindDialog does not count
        // its calls. Answering false keeps it open, so the second click still meets an open
        // dialog.
        DirectionKindDialog counting(pictures(), choices, [&](int) { ++clicks; return false; }, &mainWindow());
        QTest::mouseClick(counting.kindButton(6), Qt::LeftButton);
        QTest::mouseClick(counting.kindButton(7), Qt::LeftButton);
        // A disabled button ignores the mouse, so the number of calls equals the number of flags
        // set: {false, true} gives 1.
        EXPECT_EQ(clicks, int(choices.tvp1) + int(choices.tvp2));
    }
}

// --- Direction cell ------------------------------------------------------------------

TEST(EditingDialogDirectionCell, ListsTheChannelsWithTheFirstSelected)
{
    struct Case {
        std::vector<int> channels;
        QStringList texts;
        // The channel number that OK hands over for the entry selected on opening.
        int handed;
    };
    // Channels keep the order they are given in and 0 is listed as "нет". The first entry is
    // selected even when it is 0. With no channels nothing is selected and 0 is handed over.
    const std::vector<Case> cases{
        {{2, 0, 3, 4, 6, 7, 8}, {"2", "нет", "3", "4", "6", "7", "8"}, 2},
        {{0, 3, 4}, {"нет", "3", "4"}, 0},
        {{70, 0}, {"70", "нет"}, 70},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(u' ').toStdString());
        std::optional<CellSettings> handed;
        DirectionCellDialog dialog(0, 0, c.channels, MonitorOff, true, [&](const CellSettings& s) { handed = s; },
                                   &mainWindow());
        QStringList texts;
        for (int i = 0; i < dialog.channelList()->count(); ++i)
            texts << dialog.channelList()->itemText(i);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(dialog.channelList()->currentIndex(), c.channels.empty() ? -1 : 0);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->channel, c.handed);
    }
}

TEST(EditingDialogDirectionCell, ChecksTheStoredModeAndHandsTheChosenOne)
{
    struct Case {
        std::optional<MonitorMode> stored;
        bool offered;
        // The option expected to be checked on opening, and also the mode expected from OK, as the
        // test does not touch the options.
        std::optional<MonitorMode> checked;
    };
    // No stored mode and MonitorGreyed both leave all three options unchecked and hand over no
    // mode. If monitoring is not offered, a stored MonitorOff still stays checked.
    const std::vector<Case> cases{
        {MonitorCurrent, true, MonitorCurrent}, {MonitorVoltage, true, MonitorVoltage}, {MonitorOff, true, MonitorOff},
        {std::nullopt, true, std::nullopt},     {MonitorGreyed, true, std::nullopt},    {MonitorOff, false, MonitorOff},
        {std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << (c.stored ? int(*c.stored) : -1) << ", offered "
                                          << c.offered);
        std::optional<CellSettings> handed;
        QPointer<DirectionCellDialog> dialog = new DirectionCellDialog(
            0, 0, {0, 5}, c.stored, c.offered, [&](const CellSettings& s) { handed = s; }, &mainWindow());
        dialog->show();
        for (const MonitorMode mode : {MonitorCurrent, MonitorVoltage, MonitorOff}) {
            // An empty optional equals no mode, so this one comparison also covers the cases where
            // nothing may be checked.
            EXPECT_EQ(dialog->modeOption(mode)->isChecked(), c.checked == mode) << int(mode);
            // MonitorOff can be chosen even when the other two are not offered.
            EXPECT_EQ(dialog->modeOption(mode)->isEnabled(), c.offered || mode == MonitorOff) << int(mode);
        }
        // Moves from channel 0 to channel 5, so the result has to come from the current selection;
        // the mode below must be unaffected by it.
        dialog->channelList()->setCurrentIndex(1);
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->channel, 5);
        EXPECT_EQ(handed->mode, c.checked);
        EXPECT_EQ(finished.count(), 1);
        // Destroys the closed dialog before the next case, while the variable its callback refers
        // to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Once none is checked the options still exclude one another.
    DirectionCellDialog dialog(0, 0, {0}, std::nullopt, true, {}, &mainWindow());
    QTest::mouseClick(dialog.modeOption(MonitorVoltage), Qt::LeftButton);
    // Selecting this option has to clear the one clicked before it, although the dialog opened
    // with none checked.
    QTest::mouseClick(dialog.modeOption(MonitorOff), Qt::LeftButton);
    EXPECT_FALSE(dialog.modeOption(MonitorVoltage)->isChecked());
    // values() reads the controls directly, so the result can be checked without OK and without a
    // callback.
    EXPECT_EQ(dialog.values().mode, MonitorOff);
}

// --- Alarms ----------------------------------------------------------------------------

TEST(EditingDialogAlarm, ListsHoursMinutesAndTheProgramsFromTwo)
{
    std::unique_ptr<EditingDialog> made{alarmDialog(AlarmDialog::Mode::Add)};
    auto* dialog = as<AlarmDialog>(made.get());
    const auto texts = [](QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->itemText(i);
        return all;
    };
    // Programs begin at 2 and the first two carry a suffix. The plain numbers 4 to 16 follow,
    // which makes 15 entries, with program n at index n - 2.
    QStringList hours, minutes, programs{"2 (ЖМ)", "3 (ОС)"};
    for (int n = 0; n <= 23; ++n)
        hours << QString::number(n);
    for (int n = 0; n <= 59; ++n)
        minutes << QString::number(n);
    for (int n = 4; n <= 16; ++n)
        programs << QString::number(n);
    EXPECT_EQ(texts(dialog->hourList()), hours);
    EXPECT_EQ(texts(dialog->minuteList()), minutes);
    EXPECT_EQ(texts(dialog->programList()), programs);
}

TEST(EditingDialogAlarm, OpensWithTheEntrysValuesAndHandsWhatIsChosen)
{
    struct Case {
        AlarmValues initial;
        QString hour, minute, program;  // the selected texts ("" for none)
        AlarmValues handed;
    };
    // The selected text need not equal the number handed over: "2 (ЖМ)" gives 2. 1 and 17 lie
    // directly outside the programs 2 to 16, and 128 fits none of the three lists, so all three
    // values become 0.
    const std::vector<Case> cases{
        {{6, 30, 5}, "6", "30", "5", {6, 30, 5}},
        {{0, 0, 2}, "0", "0", "2 (ЖМ)", {0, 0, 2}},
        {{23, 59, 16}, "23", "59", "16", {23, 59, 16}},
        {{12, 15, 3}, "12", "15", "3 (ОС)", {12, 15, 3}},
        // A stored program no list offers: nothing selected, 0 handed.
        {{7, 5, 1}, "7", "5", "", {7, 5, 0}},
        {{7, 5, 0}, "7", "5", "", {7, 5, 0}},
        {{7, 5, 17}, "7", "5", "", {7, 5, 0}},
        {{128, 128, 128}, "", "", "", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.initial.hour << ":" << c.initial.minute << " program "
                                          << c.initial.program);
        std::optional<AlarmValues> handed;
        // Answering false keeps the local dialog open after OK.
        AlarmDialog dialog(AlarmDialog::Mode::Edit, c.initial, [&](const AlarmValues& v) { handed = v; return false; },
                           &mainWindow());
        // currentText is empty when nothing is selected, which is how the table writes a value the
        // list does not offer.
        EXPECT_EQ(dialog.hourList()->currentText(), c.hour);
        EXPECT_EQ(dialog.minuteList()->currentText(), c.minute);
        EXPECT_EQ(dialog.programList()->currentText(), c.program);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(handed->hour, c.handed.hour);
        EXPECT_EQ(handed->minute, c.handed.minute);
        EXPECT_EQ(handed->program, c.handed.program);
    }
}

}  // namespace
}  // namespace zenod
