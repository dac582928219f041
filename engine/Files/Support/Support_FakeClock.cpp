#include "Files/Support/Support_FakeClock.h"

void CFakeClock::SetMicroseconds(int64_t now) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_now = now;
}

void CFakeClock::Advance(int64_t microseconds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_now += microseconds;
}

int64_t CFakeClock::Microseconds() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_now;
}

void CFakeClock::SetSpinStep(int64_t microseconds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_spinStep = microseconds;
}

std::vector<int64_t> CFakeClock::Sleeps() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sleeps;
}

int64_t CFakeClock::SpinCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_spins;
}

int64_t CFakeClock::CounterFrequency() { return m_frequency; }

int64_t CFakeClock::ReadCounter() {
    std::lock_guard<std::mutex> hold(m_lock);
    // Whole counts only, as a real counter gives.
    const int64_t seconds = m_now / 1000000;
    const int64_t rest = m_now % 1000000;
    return seconds * m_frequency + rest * m_frequency / 1000000;
}

int64_t CFakeClock::TickCountMs() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_now / 1000;
}

void CFakeClock::Sleep(int64_t microseconds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_sleeps.push_back(microseconds);
    m_now += microseconds;
}

void CFakeClock::Spin() {
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_spins;
    m_now += m_spinStep;
}

void CFakeClock::SetCalendarSeconds(int64_t seconds) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calendarSeconds = seconds;
}

int64_t CFakeClock::CalendarSeconds() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calendarSeconds;
}
