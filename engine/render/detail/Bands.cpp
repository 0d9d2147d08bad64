#include "engine/render/detail/Bands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

namespace {
constexpr int kMostThreads = 16;

int defaultThreads() {
    if (const char* v = std::getenv("ORBALON_DRAW_THREADS"); v && *v) {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        if (end && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMostThreads));
    }
    // Beyond four the bands grow too thin for the cost of waking a thread,
    // and the window's sending and the game's own threads need cores too.
    unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}
}  // namespace

// Workers wait for a batch; every thread, the caller too, takes the next
// band until none is left; the caller returns when every band is done and
// no worker is still looking for one. A batch's fields change only while
// no worker is active, so a worker woken late reads a whole batch.
struct Bands::Pool {
    std::mutex mutex;
    std::condition_variable start, done;
    std::vector<std::thread> workers;
    pid_t owner = 0;  // the process whose threads these are: a forked child has none of them
    unsigned long long batch = 0;
    bool stopping = false;
    const std::function<void(int)>* draw = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    int finished = 0;  // bands drawn, under the mutex
    int active = 0;    // workers between their waking and their count

    // Draws bands until none is left; answers how many this thread drew.
    int drain() {
        int drawn = 0;
        for (int b; (b = next.fetch_add(1)) < count; ++drawn) (*draw)(b);
        return drawn;
    }

    void work() {
        unsigned long long seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            start.wait(lock, [&] { return stopping || batch != seen; });
            if (stopping) return;
            seen = batch;
            ++active;
            lock.unlock();
            int drawn = drain();
            lock.lock();
            finished += drawn;
            if (--active == 0) done.notify_all();
        }
    }

    explicit Pool(int n) : owner(getpid()) {
        for (int i = 0; i < n; ++i) workers.emplace_back([this] { work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        start.notify_all();
        for (auto& t : workers) t.join();
    }
};

Bands& Bands::instance() {
    static Bands bands;
    return bands;
}

Bands::Bands() : threads_(defaultThreads()) {}

Bands::~Bands() {
    // At the process's exit the workers may be gone already in a child
    // that was forked: it owns none of them and must not join them.
    if (pool_ && pool_->owner == getpid()) delete pool_;
}

void Bands::setThreads(int n) {
    n = std::clamp(n, 1, kMostThreads);
    if (n == threads_) return;
    if (pool_ && pool_->owner == getpid()) delete pool_;
    pool_ = nullptr;
    threads_ = n;
}

void Bands::run(int count, const std::function<void(int)>& draw) {
    if (count <= 0) return;
    if (threads_ <= 1 || count == 1 || (pool_ && pool_->owner != getpid())) {
        for (int b = 0; b < count; ++b) draw(b);
        return;
    }
    if (!pool_) pool_ = new Pool(threads_ - 1);
    Pool& p = *pool_;
    {
        std::unique_lock lock(p.mutex);
        p.done.wait(lock, [&] { return p.active == 0; });
        p.draw = &draw;
        p.count = count;
        p.next = 0;
        p.finished = 0;
        ++p.batch;
    }
    p.start.notify_all();
    int drawn = p.drain();
    std::unique_lock lock(p.mutex);
    p.finished += drawn;
    p.done.wait(lock, [&] { return p.finished == p.count && p.active == 0; });
}

}  // namespace engine::detail
