#include "messageboxsink.h"

#include <QMessageBox>

void MessageBoxSink::showMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
    // Texts carry names from files and the system: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool MessageBoxSink::askYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
