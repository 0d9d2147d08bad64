#pragma once
// The frame's own drawing split into horizontal bands drawn at once on
// worker threads. Our pixel drawing makes each pixel from its position and
// the command alone, so a band drawn by one thread shows exactly what it
// shows drawn by another, or all on the calling thread; bands never share
// a pixel, and each draws its commands in their order.

#include <functional>

namespace engine::detail {

class Bands {
public:
    static Bands& instance();

    // Threads drawing at once, the calling one included: at least 1 (all on
    // the calling thread). By default ORBALON_DRAW_THREADS, else up to four,
    // fewer where the machine has fewer cores.
    int threads() const { return threads_; }
    void setThreads(int n);

    // Runs draw(band) for every band of [0, count), on the workers and the
    // calling thread, and returns when all are drawn.
    void run(int count, const std::function<void(int)>& draw);

    ~Bands();

private:
    Bands();
    struct Pool;
    Pool* pool_ = nullptr;
    int threads_ = 1;
};

}  // namespace engine::detail
