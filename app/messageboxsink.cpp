#include "messageboxsink.h"

#include <QMessageBox>
#include <QPushButton>

void MessageBoxSink::showMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
    // Texts carry names from files and the system: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

YesNoQuestion::Answer MessageBoxSink::askYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the window's close button press this button, never No: it is
    // not shown, so the box offers Yes and No alone.
    QPushButton* notNow = box.addButton(QMessageBox::Cancel);
    notNow->hide();
    box.setEscapeButton(notNow);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Yes))
        return Answer::yes;
    if (clicked == box.button(QMessageBox::No))
        return Answer::no;
    return Answer::notNow;
}
