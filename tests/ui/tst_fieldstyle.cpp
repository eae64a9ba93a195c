#include "fieldstyle.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

namespace {

// A panel with a gradient behind its fields, as the status strip has, so
// that the fields' rounded corners show what lies behind them.
class Band : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient band(0, 0, 0, height());
        band.setColorAt(0.0, QColor(52, 108, 196));
        band.setColorAt(1.0, QColor(232, 244, 254));
        painter.fillRect(rect(), band);
    }
};

// The panel drawn at a device pixel ratio, its field in the given state and style.
QImage drawPanel(qreal ratio, bool enabled, bool readOnly, QStyle* style)
{
    Band band;
    band.resize(160, 40);
    auto* field = new QLineEdit(QStringLiteral("21.75"), &band);
    field->setGeometry(20, 10, 112, 21);
    field->setAlignment(Qt::AlignCenter);
    field->setEnabled(enabled);
    field->setReadOnly(readOnly);
    if (style)
        field->setStyle(style);
    QPixmap picture(band.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    band.render(&picture);
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class TestFieldStyle : public QObject
{
    Q_OBJECT
private slots:
    void fieldLooksAsInTheApplicationStyle_data();
    void fieldLooksAsInTheApplicationStyle();
};

void TestFieldStyle::fieldLooksAsInTheApplicationStyle_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("100 %") << 1.0 << true << false;
    QTest::newRow("100 %, read-only") << 1.0 << true << true;
    QTest::newRow("100 %, disabled") << 1.0 << false << false;
    QTest::newRow("200 %") << 2.0 << true << false;
    QTest::newRow("150 %, read-only") << 1.5 << true << true;
}

// The panel drawn from the kept picture, the first time and again, matches
// the application style's own drawing; antialiased edges blended once more
// may differ by a level.
void TestFieldStyle::fieldLooksAsInTheApplicationStyle()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);
    FieldStyle style;
    const QImage plain = drawPanel(ratio, enabled, readOnly, nullptr);
    const QImage first = drawPanel(ratio, enabled, readOnly, &style);
    const QImage again = drawPanel(ratio, enabled, readOnly, &style);
    QCOMPARE(first.size(), plain.size());
    QVERIFY2(largestDifference(plain, first) <= 1,
             qPrintable(QString::number(largestDifference(plain, first))));
    QCOMPARE(again, first);
}

QTEST_MAIN(TestFieldStyle)
#include "tst_fieldstyle.moc"
