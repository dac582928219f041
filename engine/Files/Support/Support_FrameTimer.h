// A frame timer: measures the time between frames in microseconds. With a frames-per-second
// setting it advances by exactly one frame's duration per update instead of reading the clock,
// so the game's time stays regular whatever the real time does.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    // The setting when above 0; else the rate of the last frame measured; else 30.
    double GetFPS() const;
    // Elapsed time, last frame and paused back to 0; the clock restarts from now when a
    // setting is in force, from 0 otherwise.
    void Reset();
    void SetFPS(double fps);
    // Once per frame.
    void Update();

    void SetPaused(bool paused) { m_paused = paused ? 1 : 0; }
    bool IsPaused() const { return m_paused != 0; }
    int64_t GetElapsed() const { return m_elapsed; }
    int64_t GetLastTime() const { return m_lastTime; }
    int64_t GetLastFrame() const { return m_lastFrame; }
    double GetFPSSetting() const { return m_fps; }

private:
    int64_t m_elapsed = 0;    // microseconds accumulated while not paused
    int64_t m_lastTime = 0;   // microseconds of the last update
    uint8_t m_paused = 0;     // while set, updates do not accumulate
    double m_fps = 0;         // frames per second; 0 or below means none
    int64_t m_lastFrame = 0;  // microseconds between the last two updates
};

// The game's frame timer; its setting is the game speed.
FrameTimer& FrameTimer_Game();
