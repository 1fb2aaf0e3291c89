/*
 * Implements the window runtime calls on Qt: one pass of pending events, a thread sleep whose end
 * the pacer sets, and a modal Ok/Cancel question box.
 */
#include "QtRuntime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>
#include <thread>

QtRuntime::QtRuntime(QWidget *dialogParent)
    : m_dialogParent(dialogParent)
{
}

void QtRuntime::DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtRuntime::Sleep(int milliseconds)
{
    // sleep_until returns at once when the pacer's end time has already passed.
    std::this_thread::sleep_until(m_pacer.endOfWait(WaitPacer::Clock::now(), std::chrono::milliseconds(milliseconds)));
}

int QtRuntime::MsgBox(const QString &prompt, int style)
{
    QMessageBox box(m_dialogParent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(prompt);
    if (style & MsgBoxStyle::Question)
        box.setIcon(QMessageBox::Question);
    if (style & MsgBoxStyle::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // With DefaultButton2, Cancel is the default, so Enter cancels.
        box.setDefaultButton((style & MsgBoxStyle::DefaultButton2) ? QMessageBox::Cancel : QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    // Every answer other than Ok, Escape included, is reported as Cancel.
    return box.exec() == QMessageBox::Ok ? MsgBoxResult::Ok : MsgBoxResult::Cancel;
}
