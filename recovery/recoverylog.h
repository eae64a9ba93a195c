#pragma once

#include <QLoggingCategory>

// What the recovery of recordings did and why: a line left out of a file, a
// slot held by another copy, a file kept aside, the end of the protection.
// Quiet by default; QT_LOGGING_RULES="meter.recovery.info=true" shows it.
Q_DECLARE_LOGGING_CATEGORY(lcRecovery)
