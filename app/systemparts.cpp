/*
 * Chooses the platform's parts. On Windows the user's formats come from WindowsFormats and the
 * meter's port from RegistryPortLookup; elsewhere they come from LocaleFormats and
 * SysfsPortLookup. Either lookup gets the value of the METER_PORT environment variable.
 * SystemParts builds the formats before the clock, because the clock is made from them.
 * programParts then hands the program the clock, the built edition's output format, the app-local
 * data folder, the message sink (twice) and the disk sync.
 */
#include "systemparts.h"

#include "edition.h"
#include "mainform.h"
#include "portlookup.h"
#include "userformats.h"
#ifdef Q_OS_WIN
#include "registryportlookup.h"
#include "windowsformats.h"
#endif

#include <QStandardPaths>

namespace {

std::unique_ptr<const model::UserFormats> systemFormats()
{
#ifdef Q_OS_WIN
    return std::make_unique<const model::WindowsFormats>();
#else
    return std::make_unique<const model::LocaleFormats>();
#endif
}

std::unique_ptr<const meterlink::PortLookup> systemLookup()
{
    const QString meterPort = qEnvironmentVariable("METER_PORT");
#ifdef Q_OS_WIN
    return std::make_unique<const meterlink::RegistryPortLookup>(meterPort);
#else
    return std::make_unique<const meterlink::SysfsPortLookup>(meterPort);
#endif
}

} // namespace

// The user's formats are read once: the clock's texts, the numbers and the
// files follow them for the whole run.
SystemParts::SystemParts()
    : m_formats(systemFormats()), m_clock(*m_formats), m_lookup(systemLookup())
{
}

SystemParts::~SystemParts() = default;

MeterProgram::Parts SystemParts::programParts()
{
    // The braced values fill MeterProgram::Parts in member order; m_messages serves as two of
    // them.
    return {m_clock,
            output::OutputFormat::of(lang::builtEdition(), *m_formats),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
            m_messages,
            m_messages,
            m_disk};
}

void SystemParts::show(MainForm& window)
{
    m_messages.setParent(&window);
    m_saveDialog.setParent(&window);
    m_openDialog.setParent(&window);
    window.centreOnScreen();
    window.show();
}
