#pragma once

#include "displaymodel.h"
#include "meterframe.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class KeyPicture;
class MeterLcd;
class QLabel;

// The meter display panel: a drawing of the whole meter whose LCD area
// (Picture1) shows the twelve labels of the display model, with clickable
// pictures of six of the meter's keys. 194 x 479 px.
class TableShow : public QWidget
{
    Q_OBJECT
public:
    // Presses one of the meter's keys, at once.
    using KeyOutput = std::function<void(std::uint8_t keyCode)>;

    static constexpr int panelWidth = 194;  // px (2910 twips)
    static constexpr int panelHeight = 479; // px (7185 twips)

    // display: what the LCD shows, kept current by the recording; it must
    // outlive the panel. keyOutput receives the key's code for each click on
    // a key picture, nothing else.
    TableShow(const model::DisplayModel& display, KeyOutput keyOutput, QWidget* parent = nullptr);

    // Shows the display model as it is now: after each frame the recording
    // shows and when the meter goes off line.
    void refresh();

    // The text of the duct area that a flow on the display refers to, told
    // with the reading to assistive technology; asked for only by it.
    void setAreaSource(std::function<QString()> area) { m_area = std::move(area); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createLabels(QWidget* lcd);
    void createKeys();
    void pressKey(std::uint8_t keyCode);

    const model::DisplayModel& m_display;
    KeyOutput m_keyOutput;
    QPixmap m_meterPicture;
    std::array<QLabel*, model::displayLabelCount> m_labels{};
    MeterLcd* m_lcd = nullptr;
    std::function<QString()> m_area;
};
