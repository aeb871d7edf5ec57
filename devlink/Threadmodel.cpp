#include "Threadmodel.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

void TEvent::Set() {
  // Notify under the lock: a waiter that then destroys the event cannot wake before we are done.
  std::lock_guard<std::mutex> lock(Mutex);
  Signalled = true;
  Cond.notify_all();
}

void TEvent::Reset() {
  std::lock_guard<std::mutex> lock(Mutex);
  Signalled = false;
}

bool TEvent::IsSet() {
  std::lock_guard<std::mutex> lock(Mutex);
  return Signalled;
}

bool TEvent::Wait(uint32_t ms) {
  std::unique_lock<std::mutex> lock(Mutex);
  if (ms == UINT32_MAX) {
    Cond.wait(lock, [this] { return Signalled; });
    return true;
  }
  return Cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Signalled; });
}

ThreadModel::ThreadModel() : ThreadHandle(0), IdlePriority(false), ExitCode(false) {}

ThreadModel::~ThreadModel() {
  StopThread();
}

bool ThreadModel::ThreadRunning() {
  std::lock_guard<std::mutex> lock(HandleMutex);
  return ThreadHandle != 0;
}

void ThreadModel::ThreadProxy(ThreadModel* self) {
  self->BeforeThread();
  const bool result = self->ThreadRun();
  self->ExitCode = result;
  self->AfterThread();
  self->FinishedEvent.Set();
}

bool ThreadModel::StartThread() {
  static std::atomic<uintptr_t> nextId{1};
  {
    std::lock_guard<std::mutex> lock(HandleMutex);
    if (ThreadHandle != 0 || Launched) return false;
    Launched = true;
    ExitEvent.Reset();
    FinishedEvent.Reset();
    ThreadHandle = nextId++;
  }
  try {
    std::thread worker(&ThreadModel::ThreadProxy, this);
    if (IdlePriority) {
      sched_param param{};
      pthread_setschedparam(worker.native_handle(), SCHED_IDLE, &param);
    }
    // The thread signals completion through FinishedEvent; nothing joins it.
    worker.detach();
  } catch (...) {
    std::lock_guard<std::mutex> lock(HandleMutex);
    ThreadHandle = 0;
    Launched = false;
    return false;
  }
  const bool started = StartedEvent.Wait(UINT32_MAX);
  StartedEvent.Reset();
  return started;
}

void ThreadModel::BeforeThread() {
  StartedEvent.Set();
}

void ThreadModel::AfterThread() {
  std::lock_guard<std::mutex> lock(HandleMutex);
  ThreadHandle = 0;
}

// Waits for the end of a started thread. A thread cannot be killed safely: one that does not end
// in time is asked to exit, left running on its own, and reported as not stopped.
bool ThreadModel::Collect(uint32_t ms) {
  ExitEvent.Set();
  const bool came = FinishedEvent.Wait(ms);
  std::lock_guard<std::mutex> lock(HandleMutex);
  ThreadHandle = 0;
  Launched = false;
  return came;
}

bool ThreadModel::StopThread() {
  {
    std::lock_guard<std::mutex> lock(HandleMutex);
    if (!Launched) return true;
  }
  if (!Collect(5000)) return false;
  FinishedEvent.Reset();
  return true;
}

bool ThreadModel::WaitThread(uint32_t ms) {
  {
    std::lock_guard<std::mutex> lock(HandleMutex);
    if (!Launched) return false;
  }
  if (FinishedEvent.Wait(ms)) {
    std::lock_guard<std::mutex> lock(HandleMutex);
    Launched = false;
    return true;
  }
  Collect(0);
  return false;
}

bool ThreadModel::QueryExitEvent(uint32_t ms) {
  if (ExitEvent.Wait(ms)) {
    ExitEvent.Reset();
    return true;
  }
  return false;
}
