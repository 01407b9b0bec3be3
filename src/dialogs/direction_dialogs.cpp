// The dialogs of the direction table: a new direction's kind, and the
// channel and monitor option of one of its lamps.

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/editing_dialogs.h"
#include "views/pictures/pictures.h"

namespace zenod {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr QSize KindClient{493, 165};
constexpr QRect KindFrame{5, 0, 480, 135};
constexpr QRect KindCancelRect{400, 140, 80, 20};
constexpr QSize PictureSize{63, 33};

// One kind button, in the order of KindButtonKinds.
struct KindButtonPlace {
    QPoint button;
    QRect label;
    const char* caption;
};

constexpr std::array<KindButtonPlace, DirectionKindDialog::ButtonCount> KindButtonPlaces{{
    {{20, 15}, {85, 20, 90, 20}, dialogtext::KindTransport},
    {{20, 53}, {85, 60, 90, 20}, dialogtext::KindPedestrian},
    {{20, 95}, {85, 100, 90, 20}, dialogtext::KindTram},
    {{190, 15}, {255, 20, 90, 15}, dialogtext::KindSectionRed},
    {{190, 55}, {260, 60, 90, 15}, dialogtext::KindSectionYellow},
    {{190, 93}, {260, 100, 90, 15}, dialogtext::KindSectionGreen},
    {{360, 15}, {428, 20, 90, 15}, dialogtext::KindTvp1},
    {{360, 55}, {428, 60, 90, 15}, dialogtext::KindTvp2},
}};
constexpr int Tvp1Button = 6;
constexpr int Tvp2Button = 7;
static_assert(KindButtonKinds[Tvp1Button] == KindTvp1 && KindButtonKinds[Tvp2Button] == KindTvp2);

constexpr QSize CellClient{275, 116};
constexpr QRect CellFrame{5, 5, 265, 80};
constexpr QRect ChannelLabelRect{20, 20, 90, 15};
constexpr QRect ChannelListRect{20, 40, 90, 20};
constexpr QRect CellOkRect{130, 90, 60, 20};
constexpr QRect CellCancelRect{205, 90, 60, 20};

struct ModeOption {
    MonitorMode mode;
    QRect area;
    const char* caption;
};

constexpr std::array<ModeOption, 3> ModeOptions{{
    {MonitorCurrent, {125, 20, 100, 15}, dialogtext::MonitorCurrent},
    {MonitorVoltage, {125, 40, 134, 15}, dialogtext::MonitorVoltage},
    {MonitorOff, {125, 60, 134, 15}, dialogtext::MonitorOff},
}};

}  // namespace

DirectionKindDialog::DirectionKindDialog(const Pictures& pictures, KindChoices choices, Pick onPick, QWidget* parent)
    : EditingDialog(text(dialogtext::DirectionsTitle), KindClient, parent), onPick_(std::move(onPick))
{
    addFrame(KindFrame);
    for (int i = 0; i < ButtonCount; ++i) {
        const KindButtonPlace& place = KindButtonPlaces[static_cast<std::size_t>(i)];
        QPushButton* button = addButton(QString(), QRect(place.button, PictureSize));
        button->setIcon(QPixmap::fromImage(pictures.kindButton(i)));
        button->setIconSize(PictureSize);
        const int kind = KindButtonKinds[static_cast<std::size_t>(i)];
        connect(button, &QPushButton::clicked, this, [this, kind] { pick(kind); });
        buttons_[static_cast<std::size_t>(i)] = button;
        labels_[static_cast<std::size_t>(i)] = addLabel(text(place.caption), place.label);
    }
    const auto offer = [this](int index, bool enabled) {
        kindButton(index)->setEnabled(enabled);
        kindLabel(index)->setEnabled(enabled);
    };
    offer(Tvp1Button, choices.tvp1);
    offer(Tvp2Button, choices.tvp2);
    cancel_ = addCancelButton(KindCancelRect);
}

void DirectionKindDialog::pick(int kind)
{
    if (onPick_ && onPick_(kind))
        accept();
}

DirectionCellDialog::DirectionCellDialog(int direction, int cell, std::vector<int> channels,
                                         std::optional<MonitorMode> mode, bool monitorOffered, Accept onOk,
                                         QWidget* parent)
    : EditingDialog(text(dialogtext::DirectionCellTitle).arg(direction + 1).arg(cell + 1), CellClient, parent)
{
    addFrame(CellFrame);
    addLabel(text(dialogtext::ChannelNumber), ChannelLabelRect);
    channels_ = new QComboBox(this);
    channels_->setGeometry(ChannelListRect);
    for (int channel : channels)
        channels_->addItem(channel == 0 ? text(dialogtext::NoChannel) : QString::number(channel), channel);
    channels_->setCurrentIndex(channels.empty() ? -1 : 0);

    modes_ = new QButtonGroup(this);
    for (const ModeOption& option : ModeOptions) {
        auto* button = new QRadioButton(text(option.caption), this);
        button->setGeometry(option.area);
        modes_->addButton(button, option.mode);
        if (option.mode != MonitorOff)
            button->setEnabled(monitorOffered);
    }
    if (mode && modes_->button(*mode)) {
        modes_->button(*mode)->setChecked(true);
    } else {
        // An exclusive group cannot be left without a checked option.
        modes_->setExclusive(false);
        for (QAbstractButton* button : modes_->buttons())
            button->setChecked(false);
        modes_->setExclusive(true);
    }

    ok_ = addButton(text(OkCaption), CellOkRect);
    ok_->setDefault(true);
    cancel_ = addCancelButton(CellCancelRect);
    connect(ok_, &QPushButton::clicked, this, [this, onOk = std::move(onOk)] {
        if (onOk)
            onOk(values());
        accept();
    });
}

QRadioButton* DirectionCellDialog::modeOption(MonitorMode mode) const
{
    return qobject_cast<QRadioButton*>(modes_->button(mode));
}

CellSettings DirectionCellDialog::values() const
{
    CellSettings settings;
    settings.channel = channels_->currentIndex() >= 0 ? channels_->currentData().toInt() : 0;
    if (const int id = modes_->checkedId(); id >= 0)
        settings.mode = static_cast<MonitorMode>(id);
    return settings;
}

}  // namespace zenod
