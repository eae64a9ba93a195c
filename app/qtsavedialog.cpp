#include "qtsavedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QString QtSaveDialog::startFolder() const
{
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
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
