#include "acquisition.h"
#include "clock.h"
#include "messagesink.h"
#include "portlookup.h"
#include "qtserialcontrol.h"
#include "samplestore.h"
#include "startup.h"
#include "texts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace {

class MessageBoxSink : public MessageSink
{
public:
    void showMessage(const QString& title, const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
        box.exec();
    }
};

class CountView : public meterlink::FrameConsumer
{
public:
    CountView(QLabel& label, const model::SampleStore& store) : m_label(label), m_store(store) {}
    void showFrame(const meterlink::MeterFrame&) override {}
    void showExtremes() override {}
    void graphnewdata() override { m_label.setText(QString::number(m_store.count())); }
    void showOffline() override { m_label.setText(m_label.text() + QStringLiteral(" OFF LINE")); }

private:
    QLabel& m_label;
    const model::SampleStore& m_store;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    model::SystemClock clock;
    model::SampleStore store(clock);
    store.initialiseStore();

    QLabel window(QStringLiteral("0"));
    window.setWindowTitle(lang::text(lang::TXT_MAIN_TITLE));
    window.resize(300, 80);
    window.show();

    meterlink::QtSerialControl port;
    meterlink::Acquisition acquisition(port, store);
    CountView view(window, store);
    acquisition.setConsumer(&view);

    MessageBoxSink messages;
    const meterlink::SysfsPortLookup lookup(QString::fromLocal8Bit(qgetenv("METER_PORT")));
    if (!startLink(lookup, acquisition, messages))
        return 1;
    const int result = app.exec();
    acquisition.shutdown();
    return result;
}
