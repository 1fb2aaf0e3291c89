// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtWindowServices.h"

#include "PreciseWait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <chrono>

QtWindowServices::QtWindowServices(QWidget *dialogParent)
    : m_dialogParent(dialogParent)
{
}

void QtWindowServices::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindowServices::wait(int milliseconds)
{
    // The whole length from now, to an absolute deadline: however early the
    // system wakes the thread, it sleeps again until the deadline, and a late
    // wake-up is not carried into the next wait.
    sleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
}

WindowServices::Answer QtWindowServices::ask(const QString &question)
{
    QMessageBox box(m_dialogParent);
    // The box passes no title of its own: it bears the application's.
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(question);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}
