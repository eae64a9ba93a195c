#pragma once

#include <QString>

// The folder a file dialog opens in: the folder of the file last chosen in
// it (empty before the first), while it is there; else the user's Documents
// folder, or the home folder where there is none. Never the folder the
// program was started from.
QString dialogStartFolder(const QString& lastFolder);
