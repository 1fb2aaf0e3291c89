// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Turns the requests to end the program that come from outside (SIGTERM and
// SIGINT on Unix) into a Qt signal, delivered by the event loop like any
// other event, also from the event passes of a running animation or of an
// open dialog. One instance at a time; the system's default handling comes
// back when it is destroyed.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    struct Private;
    Private *d = nullptr;
};
