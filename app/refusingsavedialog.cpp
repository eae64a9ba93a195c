/*
 * Wraps another save dialog: showSave asks it for a path and, when the reserved check claims that
 * path, shows a message and returns an empty path as a cancelled dialog would; the other calls
 * pass straight on.
 */
#include "refusingsavedialog.h"

#include "messagesink.h"
#include "texts.h"

#include <QDir>

RefusingSaveDialog::RefusingSaveDialog(output::SaveDialog& dialog, Reserved reserved,
                                       MessageSink& messages, lang::Edition edition)
    : m_dialog(dialog), m_reserved(std::move(reserved)), m_messages(messages), m_edition(edition)
{
}

QString RefusingSaveDialog::showSave()
{
    const QString path = m_dialog.showSave();
    // A cancelled dialog or an empty check returns the path as it came.
    if (path.isEmpty() || !m_reserved || !m_reserved(path))
        return path;
    m_messages.showMessage(
        lang::text(lang::TXT_MSG_TITLE, m_edition),
        lang::text(lang::TXT_SAVE_ONTO_RECOVERY, m_edition).arg(QDir::toNativeSeparators(path)));
    return QString();
}
