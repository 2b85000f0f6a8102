#pragma once

#include <QDateTime>

namespace zelmina {

// The local time. Everything that stamps or compares dates is given a clock, so that tests can set it.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Stands still until it is moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}

    QDateTime now() const override { return time_; }
    void advance(int seconds) { time_ = time_.addSecs(seconds); }

private:
    QDateTime time_;
};

}  // namespace zelmina
