/*
 * Runs a modal QFileDialog for saving, starting in the folder that dialogStartFolder derives from
 * the last saved file's folder. The filter supplies both the shown description and the default
 * suffix. Only an accepted, non-empty choice updates the remembered folder; a cancel returns an
 * empty string.
 */
#include "qtsavedialog.h"

#include "dialogfolder.h"

#include <QFileDialog>
#include <QFileInfo>

QString QtSaveDialog::startFolder() const
{
    return dialogStartFolder(m_lastFolder);
}

QString QtSaveDialog::showSave()
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(startFolder());
    if (!m_title.isNull())
        dialog.setWindowTitle(m_title);
    // "text files (*.txt)|*.txt": the description already names its pattern.
    if (!m_filter.isEmpty()) {
        dialog.setNameFilter(filterDescription(m_filter));
        dialog.setDefaultSuffix(filterSuffix(m_filter));
    }
    // With a default suffix of txt, a proposed "report" is offered as "report.txt"; without a
    // filter the name is offered as given.
    if (!m_proposedName.isEmpty())
        dialog.selectFile(dialog.defaultSuffix().isEmpty()
                              ? m_proposedName
                              : m_proposedName + u'.' + dialog.defaultSuffix());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    m_lastFolder = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}
