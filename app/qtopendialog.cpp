/*
 * Runs a modal QFileDialog for one existing file, starting in the folder that dialogStartFolder
 * derives from the last chosen file's folder. Only an accepted, non-empty choice updates that
 * folder; a cancel returns an empty string and leaves the folder as it was.
 */
#include "qtopendialog.h"

#include "dialogfolder.h"

#include <QFileDialog>
#include <QFileInfo>

QString QtOpenDialog::startFolder() const
{
    return dialogStartFolder(m_lastFolder);
}

QString QtOpenDialog::showOpen()
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder());
    if (!m_title.isNull())
        dialog.setWindowTitle(m_title);
    if (!m_filters.isEmpty())
        dialog.setNameFilters(m_filters);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    m_lastFolder = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}
