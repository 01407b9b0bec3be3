// The dialogs of the step grid: a step's properties and a cell's signal.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "dialogs/editing_dialogs.h"
#include "views/pictures/pictures.h"

namespace zenod {

namespace {

// The order is fixed: a name's list position plus one is the step kind that values() returns.
constexpr std::array<const char*, 4> StepKindNames{dialogtext::StepPhase, dialogtext::StepIntermediate,
                                                   dialogtext::StepTvp1, dialogtext::StepTvp2};

// Rectangles are in client coordinates. The frame spans 5 to 255 of the 260 width, and the cancel
// button ends at the same 255.
constexpr QSize StepClient{260, 97};
constexpr QRect StepFrame{5, 0, 250, 65};
constexpr QRect KindLabelRect{15, 15, 57, 15};
constexpr QRect KindListRect{15, 35, 100, 20};
constexpr QRect TminLabelRect{125, 15, 55, 15};
constexpr QRect TminFieldRect{125, 35, 55, 20};
constexpr QRect TmainLabelRect{190, 15, 42, 15};
constexpr QRect TmainFieldRect{190, 35, 55, 20};
constexpr QRect StepOkRect{85, 70, 75, 20};
constexpr QRect StepCancelRect{180, 70, 75, 20};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QLineEdit* digitsField(const QString& value, QRect area, QWidget* parent)
{
    auto* field = new QLineEdit(value, parent);
    field->setGeometry(area);
    // The pattern also accepts an empty field, which leadingNumber reads as 0. It sets no limit on
    // length, so very long input is capped there too. The field owns the validator.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    return field;
}

// One cell dialog's layout: its buttons share one row.
struct CellLayout {
    QSize client;
    QPoint offset;
    QRect frame;
    // Left edges are 70 apart: a picture 63 wide plus a gap of 7. Entries a layout does not list
    // are zero.
    std::array<int, 6> buttonX;  // the first variantCodes(...).size() are used
    int buttonY;
    QPoint cancel;
};

constexpr QSize PictureSize{63, 33};
constexpr QSize CellCancelSize{65, 20};

const CellLayout& cellLayout(CellVariant variant)
{
    // The tables are static because callers keep references to them. For the three smaller layouts
    // the offset is half the client size, such as 80 and 48 for 161 by 96, which puts the pointer
    // near the middle; the wide one uses 156 rather than 220 across.
    static const CellLayout wide{{441, 96}, {156, 48}, {5, 5, 431, 60}, {15, 85, 155, 225, 295, 365}, 20, {365, 70}};
    static const CellLayout pair{{161, 96}, {80, 48}, {5, 5, 150, 60}, {15, 85}, 20, {80, 70}};
    static const CellLayout triple{{231, 92}, {115, 46}, {5, 0, 222, 60}, {15, 85, 155}, 15, {155, 65}};
    static const CellLayout tram{{161, 92}, {80, 46}, {5, 0, 152, 60}, {15, 85}, 15, {85, 65}};
    switch (variant) {
    case CellVariant::A: return wide;
    case CellVariant::B:
    case CellVariant::D: return pair;
    case CellVariant::C:
    case CellVariant::E:
    case CellVariant::F: return triple;
    case CellVariant::G: return tram;
    }
    // Reached only for a value outside the enumeration.
    return pair;
}

}  // namespace

StepPropertiesDialog::StepPropertiesDialog(int step, const StepProperties& initial, Accept onOk, QWidget* parent)
    : EditingDialog(text(dialogtext::StepTitle) + QString::number(step + 1), StepClient, parent), onOk_(std::move(onOk))
{
    addFrame(StepFrame);
    addLabel(text(dialogtext::StepKind), KindLabelRect);
    kind_ = new QComboBox(this);
    kind_->setGeometry(KindListRect);
    for (const char* name : StepKindNames)
        kind_->addItem(text(name));
    // An unknown kind selects nothing instead of a wrong entry; values() then returns kind 0
    // unless the user picks one.
    const bool known = initial.kind >= StepPhase && initial.kind <= StepTvp2;
    kind_->setCurrentIndex(known ? initial.kind - 1 : -1);
    tminLabel_ = addLabel(text(dialogtext::StepTmin), TminLabelRect);
    tmin_ = digitsField(QString::number(initial.tmin), TminFieldRect, this);
    addLabel(text(dialogtext::StepTmain), TmainLabelRect);
    tmain_ = digitsField(QString::number(initial.tmain), TmainFieldRect, this);
    ok_ = addButton(text(OkCaption), StepOkRect);
    ok_->setDefault(true);
    cancel_ = addCancelButton(StepCancelRect);

    // The selection was made before the signal is connected, so the first update has to be called
    // directly.
    showTminForKind();
    connect(kind_, &QComboBox::currentIndexChanged, this, &StepPropertiesDialog::showTminForKind);
    connect(ok_, &QPushButton::clicked, this, &StepPropertiesDialog::onOk);
}

// Reads the selection from the list instead of taking it as an argument, so the constructor can
// call it as well. With nothing selected the index is -1 and the minimum time is hidden.
void StepPropertiesDialog::showTminForKind()
{
    // Only a phase has a minimum time; the field keeps its text while hidden.
    const bool phase = kind_->currentIndex() == StepPhase - 1;
    tminLabel_->setVisible(phase);
    tmin_->setVisible(phase);
}

StepProperties StepPropertiesDialog::values() const
{
    // The minimum time is read even while its field is hidden, so a kind other than a phase still
    // carries the number left there.
    return {kind_->currentIndex() + 1, leadingNumber(tmin_->text()), leadingNumber(tmain_->text())};
}

void StepPropertiesDialog::onOk()
{
    // When the callback returns false, or none was given, the dialog stays open with its input
    // intact.
    if (onOk_ && onOk_(values()))
        accept();
}

QPoint cellDialogOffset(CellVariant variant) { return cellLayout(variant).offset; }

CellStateDialog::CellStateDialog(CellVariant variant, int direction, int step, const Pictures& pictures, Pick onPick,
                                 QWidget* parent)
    : EditingDialog(text(dialogtext::CellSignalTitle).arg(direction + 1).arg(step + 1), cellLayout(variant).client,
                    parent)
{
    // Looked up again because the first lookup served only the base constructor's client size.
    const CellLayout& layout = cellLayout(variant);
    addFrame(layout.frame);
    const std::span<const SignalCode> codes = variantCodes(variant);
    // Bounded by both sizes, so a variant with more codes than the six positions cannot read past
    // the array.
    for (std::size_t i = 0; i < codes.size() && i < layout.buttonX.size(); ++i) {
        const SignalCode code = codes[i];
        QPushButton* button = addButton(QString(), QRect(QPoint(layout.buttonX[i], layout.buttonY), PictureSize));
        button->setIcon(QPixmap::fromImage(pictures.signalTile(code)));
        button->setIconSize(PictureSize);
        // Each button's lambda keeps its own copies of the callback and the code, since both must
        // outlast the constructor. The callback runs before accept(), so the owner has the choice
        // before finished is emitted.
        connect(button, &QPushButton::clicked, this, [this, onPick, code] {
            if (onPick)
                onPick(code);
            accept();
        });
        buttons_.push_back(button);
    }
    cancel_ = addCancelButton(QRect(layout.cancel, CellCancelSize));
}

}  // namespace zenod
