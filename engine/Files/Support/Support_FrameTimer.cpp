#include "Files/Support/Support_FrameTimer.h"

#include "Files/Support/Support_Timing.h"

namespace {

constexpr double kTimerMicrosPerSecond = 1000000.0;
constexpr double kDefaultFPS = 30.0;
// A frame longer than this (over 100 years) comes only from a vanishingly small setting; the
// step is held there so that it stays a valid 64-bit count.
constexpr double kLongestFrame = 4.0e15;

int64_t FrameDuration(double fps) {
    const double duration = kTimerMicrosPerSecond / fps;
    return static_cast<int64_t>(duration < kLongestFrame ? duration : kLongestFrame);
}

}  // namespace

double FrameTimer::GetFPS() const {
    if (m_fps > 0) return m_fps;
    if (m_lastFrame > 0) return kTimerMicrosPerSecond / static_cast<double>(m_lastFrame);
    return kDefaultFPS;
}

void FrameTimer::Reset() {
    m_elapsed = 0;
    m_lastFrame = 0;
    m_paused = 0;
    m_lastTime = m_fps > 0 ? Timing_GetMicroseconds() : 0;
}

void FrameTimer::SetFPS(double fps) {
    m_fps = fps;
    Reset();
}

void FrameTimer::Update() {
    const int64_t now = m_fps > 0 ? m_lastTime + FrameDuration(m_fps) : Timing_GetMicroseconds();
    m_lastFrame = now - m_lastTime;
    if (m_paused == 0) m_elapsed += m_lastFrame;
    m_lastTime = now;
}

FrameTimer& FrameTimer_Game() {
    static FrameTimer timer;
    return timer;
}
