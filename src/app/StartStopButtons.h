#pragma once

// The enabled states of the start button (Command7) and the stop button
// (Command8), which the reset and a confirmed close also set.
class StartStopButtons
{
public:
    virtual ~StartStopButtons() = default;
    virtual void setStartEnabled(bool enabled) = 0;
    virtual void setStopEnabled(bool enabled) = 0;
};
