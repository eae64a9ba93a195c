#include "meterprogram.h"

#include "mainform.h"
#include "startup.h"
#include "statusfrm.h"
#include "systemserialcontrol.h"

#include <QTimer>

MeterProgram::MeterProgram(Parts parts)
    : m_clock(parts.clock), m_format(parts.format), m_questions(parts.questions),
      m_messages(parts.messages), m_store(parts.clock),
      m_recording(m_store, parts.format.decimalSeparator),
      m_link(parts.port ? std::move(parts.port) : meterlink::makeSystemSerialControl()),
      m_guard(m_store, parts.dataFolder, parts.format, parts.questions, parts.messages, parts.disk)
{
    m_store.initialiseStore();
    // The sample path: port -> link -> recording -> guard, then the panels.
    // A full store stops the link reading.
    QObject::connect(&m_link, &meterlink::MeterLink::frameReceived, &m_recording,
                     &model::Recording::takeFrame);
    QObject::connect(&m_link, &meterlink::MeterLink::offline, &m_recording,
                     &model::Recording::showOffline);
    QObject::connect(&m_link, &meterlink::MeterLink::framesUnproven, &m_recording,
                     &model::Recording::countUnprovenFrames);
    QObject::connect(&m_recording, &model::Recording::storeFull, &m_link,
                     [this] { m_link.setAccepting(false); });
    // Each sample is queued for the recovery file before the panels see it.
    m_recording.setKeeper(&m_guard);
}

MeterProgram::~MeterProgram()
{
    finish();
    m_recording.setKeeper(nullptr);
}

bool MeterProgram::startUp()
{
    m_guard.startUp();
    if (m_guard.isTerminating())
        return false;
    m_recording.takeStoredSamples();
    return true;
}

MainForm& MeterProgram::openWindow(output::SaveDialog& saveDialog, output::OpenDialog& openDialog,
                                   graph::GraphPrinter& printer)
{
    const MainFormServices services{
        m_clock,
        m_messages,
        m_questions,
        saveDialog,
        openDialog,
        printer,
        m_format,
        [this](const QString& path) { return m_guard.isRecoveryPath(path); },
        [this] {
            return m_guard.unprotectedReason().isEmpty() ? m_guard.recoveryPath() : QString();
        }};
    m_window = std::make_unique<MainForm>(m_recording, m_settings, m_link, services);
    MainForm* window = m_window.get();
    QObject::connect(window, &MainForm::recordingSettled, &m_guard, &RecordingGuard::settle);
    QObject::connect(&m_guard, &RecordingGuard::protectionLost, window->statusfrm(),
                     &StatusFrm::showUnprotected);
    QObject::connect(&m_guard, &RecordingGuard::fellBehind, window->statusfrm(),
                     &StatusFrm::showDiskBehind);
    // Frames the link could not prove whole: the recording has a gap at
    // each, and the strip counts them.
    QObject::connect(&m_recording, &model::Recording::framesUnproven, window->statusfrm(),
                     &StatusFrm::showUnprovenFrames);
    if (!m_guard.unprotectedReason().isEmpty())
        window->statusfrm()->showUnprotected(m_guard.unprotectedReason());
    // Further recordings the user asked at start to see, once the window shows.
    const QStringList toShow = m_guard.recordingsToShow();
    if (!toShow.isEmpty())
        QTimer::singleShot(0, window, [window, toShow] {
            for (const QString& path : toShow)
                window->openRecordingFile(path);
        });
    return *window;
}

bool MeterProgram::startLink(const meterlink::PortLookup& lookup)
{
    return ::startLink(lookup, m_link, m_messages);
}

void MeterProgram::finish()
{
    m_link.stopReceiving();
    m_guard.finish();
    m_link.shutdown();
}

void MeterProgram::terminate()
{
    // No question: nobody can answer it during a shutdown.
    m_link.stopReceiving();
    m_guard.terminate();
    m_link.shutdown();
}
