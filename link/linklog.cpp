/*
 * Defines the link log category, with debug messages off unless rules enable them.
 */
#include "linklog.h"

Q_LOGGING_CATEGORY(lcLink, "meter.link", QtInfoMsg)
