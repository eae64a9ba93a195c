#pragma once

#include "edition.h"
#include "savedialog.h"

#include <functional>

class MessageSink;

// The Save dialog with the paths the program keeps for itself taken out: a
// path that `reserved` names (a recovery file's) is refused with a message
// and then reads as a cancelled dialog, so nothing is written there and the
// file that keeps the recording stays.
class RefusingSaveDialog : public output::SaveDialog
{
public:
    using Reserved = std::function<bool(const QString& path)>;

    // An empty reserved refuses nothing.
    RefusingSaveDialog(output::SaveDialog& dialog, Reserved reserved, MessageSink& messages,
                       lang::Edition edition);

    void setTitle(const QString& title) override { m_dialog.setTitle(title); }
    void setFilter(const QString& filter) override { m_dialog.setFilter(filter); }
    void setProposedName(const QString& name) override { m_dialog.setProposedName(name); }
    QString showSave() override;

private:
    output::SaveDialog& m_dialog;
    Reserved m_reserved;
    MessageSink& m_messages;
    const lang::Edition m_edition;
};
