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

    // decimalSeparator: the user's, for both numbers. keyOutput receives the
    // key's code for each click on a key picture, nothing else.
    TableShow(QChar decimalSeparator, KeyOutput keyOutput, QWidget* parent = nullptr);

    // Called once per accepted frame, first of the frame's consumers.
    void showFrame(const meterlink::MeterFrame& frame);
    // Called by the off-line watchdog.
    void showOffline();

    const model::DisplayModel& display() const { return m_display; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createLabels(QWidget* lcd);
    void createKeys();
    void refresh();
    void pressKey(std::uint8_t keyCode);

    model::DisplayModel m_display;
    KeyOutput m_keyOutput;
    QPixmap m_meterPicture;
    std::array<QLabel*, model::displayLabelCount> m_labels{};
};
