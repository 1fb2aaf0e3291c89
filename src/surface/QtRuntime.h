#pragma once

#include "WaitPacer.h"
#include "WindowRuntime.h"

#include <QPointer>
#include <QWidget>

// The window runtime on Qt: the event pass is one round of the application's
// event processing, the wait a sleep of the thread paced to a steady rhythm
// (see WaitPacer), the question box a QMessageBox titled with the
// application's name.
class QtRuntime : public WindowRuntime
{
public:
    explicit QtRuntime(QWidget *dialogParent = nullptr);

    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }

    void DoEvents() override;
    void Sleep(int milliseconds) override;
    int MsgBox(const QString &prompt, int style) override;

private:
    QPointer<QWidget> m_dialogParent;
    WaitPacer m_pacer;
};
