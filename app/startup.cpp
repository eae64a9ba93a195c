/*
 * Finds the meter's serial port and starts the link on it, reporting each failure through the
 * message sink; it returns true only when the link started, and only then has the link watch the
 * port it found.
 */
#include "startup.h"

#include "messagesink.h"
#include "meterlink.h"
#include "portlookup.h"
#include "serialcontrol.h"
#include "texts.h"

bool startLink(const meterlink::PortLookup& lookup, meterlink::MeterLink& link,
               MessageSink& messages)
{
    using lang::text;
    const meterlink::PortLookupResult found = lookup.findPort();
    switch (found.status) {
    case meterlink::PortLookupResult::LookupFailed:
        messages.showMessage(text(lang::TXT_MSG_TITLE), text(lang::TXT_REGISTRY_ERROR));
        return false;
    case meterlink::PortLookupResult::NoPort:
        messages.showMessage(text(lang::TXT_MSG_TITLE), text(lang::TXT_NO_COM_PORT));
        return false;
    case meterlink::PortLookupResult::Found:
        break;
    }
    if (link.start(found.portName)) {
        link.watch(lookup, found);
        return true;
    }
    const meterlink::SerialControl& port = link.port();
    // A port held as a terminal gets the program's own explanation instead of the port's error
    // text.
    const bool terminal = port.openError() == meterlink::SerialControl::OpenError::InUseAsTerminal;
    QString message =
        text(lang::TXT_PORT_OPEN_ERROR)
            .arg(found.portName, terminal ? text(lang::TXT_PORT_IS_TERMINAL) : port.errorString());
    // Denied access adds a hint line below the error.
    if (port.openError() == meterlink::SerialControl::OpenError::PermissionDenied)
        message += QLatin1Char('\n') + text(lang::TXT_PORT_ACCESS_HINT);
    messages.showMessage(text(lang::TXT_MSG_TITLE), message);
    return false;
}
