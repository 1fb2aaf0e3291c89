// SPDX-FileCopyrightText: 2026 The Kestravo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TerminationSignals.h"

// Where the system has no Unix signals, or in the portable build: the program
// ends through its window only, and terminationRequested() is never emitted.
struct TerminationSignals::Private
{
};

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals() = default;
