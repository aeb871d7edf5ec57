// What the hostile-value sweeps share: a watch on the draw in progress that ends a run away
// case with its name, and a thread of Qt's pool to draw on.
#pragma once

#include <QThreadPool>
#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIV_ASAN 1
#endif
#ifdef KIV_ASAN
#include <sanitizer/allocator_interface.h>
#endif

inline size_t HeapInUse() {
#ifdef KIV_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// Watches the work in progress from another thread: its peak heap over the heap before it, and
// work that runs away (past the time or memory limits: a loop without end, gigabytes) ends the
// program with the case's name rather than stopping the suite or the machine.
class TDrawWatch {
 public:
  TDrawWatch(std::chrono::milliseconds timeLimit, size_t memoryLimit)
      : FTimeLimit(timeLimit), FMemoryLimit(memoryLimit) {
    pthread_getcpuclockid(pthread_self(), &FClock);
    FThread = std::thread([this] { Run(); });
  }
  ~TDrawWatch() {
    {
      std::lock_guard lock(FMutex);
      FStop = true;
    }
    FWake.notify_all();
    FThread.join();
  }
  void Start(const std::string& what) {
    std::lock_guard lock(FMutex);
    FWhat = what;
    FBase = HeapInUse();
    FPeak = FBase;
    FStart = Spent();
    FActive = true;
    FWake.notify_all();
  }
  // The peak heap over the base and the time, since Start.
  std::pair<size_t, std::chrono::milliseconds> Stop() {
    std::lock_guard lock(FMutex);
    FActive = false;
    FPeak = std::max(FPeak, HeapInUse());
    return {FPeak - FBase, std::chrono::duration_cast<std::chrono::milliseconds>(Spent() - FStart)};
  }

 private:
  // The working thread's processor time: work is judged by itself, not by the load of the
  // machine it runs on.
  std::chrono::nanoseconds Spent() const {
    timespec t{};
    clock_gettime(FClock, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }

  void Run() {
    std::unique_lock lock(FMutex);
    while (!FStop) {
      if (!FActive) {
        FWake.wait(lock);
        continue;
      }
      const size_t now = HeapInUse();
      FPeak = std::max(FPeak, now);
      const auto took = Spent() - FStart;
      if (took > FTimeLimit || FPeak - FBase > FMemoryLimit) {
        std::fprintf(stderr, "runaway: %s (%lld ms, %zu MB over the start)\n", FWhat.c_str(),
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
                     (FPeak - FBase) >> 20);
        std::fflush(stderr);
        std::_Exit(3);
      }
      // Not much oftener: reading the heap's figures takes the allocator's lock from the draw.
      FWake.wait_for(lock, std::chrono::milliseconds(20));
    }
  }
  const std::chrono::milliseconds FTimeLimit;
  const size_t FMemoryLimit;
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStop = false, FActive = false;
  std::string FWhat;
  size_t FBase = 0, FPeak = 0;
  clockid_t FClock = CLOCK_THREAD_CPUTIME_ID;
  std::chrono::nanoseconds FStart{0};
  std::thread FThread;
};

// Qt's raster engine splits every large fill into jobs for its global thread pool, unless the
// painting thread is one of that pool's own. The sweeps make thousands of draws, and waking the
// pool for each fill cost more than the filling: half of a sweep's time went to the kernel. So
// each case runs on a thread of that pool, where a fill stays on the thread that asks.
inline void OnPoolThread(const std::function<void()>& body) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  pool.start(body);
  pool.waitForDone();
}
