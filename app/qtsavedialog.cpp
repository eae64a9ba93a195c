#include "qtsavedialog.h"

#include <QFileDialog>

QString QtSaveDialog::showSave()
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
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
    return chosen.isEmpty() ? QString() : chosen.first();
}
