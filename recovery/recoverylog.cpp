#include "recoverylog.h"

// Messages below warnings stay hidden unless logging rules enable them.
Q_LOGGING_CATEGORY(lcRecovery, "meter.recovery", QtWarningMsg)
