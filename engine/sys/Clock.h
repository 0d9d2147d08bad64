#pragma once
// The device clock the game reads. Real time by default; fixed (by --clock T
// or by tests) it starts at T and moves only when the frame loop advances it
// by game time, so a headless run or a test sees the same times every run.

namespace engine::clock {

// Device time in seconds since the epoch, with fractions.
double now();

// Fixes the clock at t (seconds since the epoch).
void set(double t);
// Moves a fixed clock on by dt seconds of game time; no effect on real time.
// The frame loop calls it once a frame with the frame's dt.
void advance(double dt);
bool isFixed();
// Back to real time (also what tests start from).
void useRealTime();

struct Date {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    bool operator==(const Date&) const = default;
};
// The calendar date of time stamp t in the local time zone (TZ is honoured).
Date localDate(double t);

// Seconds of processor time the process has used.
double processorTime();

}  // namespace engine::clock
