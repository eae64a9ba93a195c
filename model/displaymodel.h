#pragma once

#include "meterreading.h"

#include <QChar>
#include <QString>

#include <array>

namespace model {

// The twelve labels of the meter's LCD, in the order the panel creates them.
enum class DisplayLabel {
    FIRSTLABEL,
    SECONDLABEL,
    Label_VEL,
    Label_HOLD,
    Label_VEL_UNIT,
    Label_X,
    Label_FUN,
    Label_TEMP_UNIT,
    Label_FLOW_UNIT,
    Label_MAXMIN,
    Label_MEAN,
    Label_XX,
};
inline constexpr int displayLabelCount = 12;

// The label's control name ("FIRSTLABEL", "Label_VEL_UNIT", ...).
const char* displayLabelName(DisplayLabel label);

struct LabelState
{
    QString caption;
    bool visible = true;
};

// What the meter display panel shows: caption and visibility of each LCD label.
// It starts in the segment-test look (every annunciator, "-0.000" twice) and
// is then set frame by frame. Texts are the same in every edition.
class DisplayModel
{
public:
    // decimalSeparator is the user's, used in both numbers.
    explicit DisplayModel(QChar decimalSeparator);

    // Called once for every accepted frame, before the store records it.
    // Labels that the reading's unknown units or lower-line selection do not
    // reach keep their state.
    void showFrame(const meterlink::MeterReading& reading);

    // Called by the off-line watchdog: "OFF" "LINE" in place of the numbers;
    // every other label keeps its state.
    void showOffline();

    const LabelState& label(DisplayLabel which) const;
    QString caption(DisplayLabel which) const { return label(which).caption; }
    bool isVisible(DisplayLabel which) const { return label(which).visible; }

private:
    LabelState& at(DisplayLabel which);
    void setCaption(DisplayLabel which, const QString& caption);
    void setVisible(DisplayLabel which, bool visible);
    void showAverage(const meterlink::MeterReading& reading);
    void showNormal(const meterlink::MeterReading& reading);
    QString flowText(float value) const;

    QChar m_separator;
    std::array<LabelState, displayLabelCount> m_labels;
};

} // namespace model
