#pragma once

#include <QLoggingCategory>

// What the serial link does, for a user to send when reception misbehaves:
// every burst it discards and why, every change of its state, every reopen.
// Quiet by default; QT_LOGGING_RULES="meter.link.debug=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
