#include "Threadmodel.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "ScopeGuard.h"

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
  // The worker holds this object: it must be gone before the object is.
  if (FWorker.joinable()) {
    ExitEvent.Set();
    FWorker.join();
  }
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
    if (ThreadHandle != 0) return false;
  }
  // A worker that has ended but was not waited for is joined here; joining one that ended is quick.
  if (FWorker.joinable()) FWorker.join();
  ExitEvent.Reset();
  FinishedEvent.Reset();
  {
    std::lock_guard<std::mutex> lock(HandleMutex);
    ThreadHandle = nextId++;
  }
  try {
    auto undo = sysutils::ScopeGuard([this] {
      std::lock_guard<std::mutex> lock(HandleMutex);
      ThreadHandle = 0;
    });
    FWorker = std::thread(&ThreadModel::ThreadProxy, this);
    undo.Dismiss();
  } catch (const std::system_error&) {
    return false;  // no thread could be made
  }
  if (IdlePriority) {
    sched_param param{};
    pthread_setschedparam(FWorker.native_handle(), SCHED_IDLE, &param);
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

bool ThreadModel::Join(uint32_t ms) {
  if (!FinishedEvent.Wait(ms)) return false;
  FWorker.join();
  return true;
}

bool ThreadModel::StopThread() {
  if (ThreadRunning()) {
    ExitEvent.Set();
    if (!Join(5000)) return false;
  } else if (FWorker.joinable()) {
    FWorker.join();  // ended on its own and not waited for yet: quick
  }
  FinishedEvent.Reset();
  return true;
}

// A worker that has ended is no thread to wait for, even before it is joined: StartThread, StopThread
// and the destructor join it.
bool ThreadModel::WaitThread(uint32_t ms) {
  if (!ThreadRunning()) return false;
  return Join(ms);
}

bool ThreadModel::QueryExitEvent(uint32_t ms) {
  if (ExitEvent.Wait(ms)) {
    ExitEvent.Reset();
    return true;
  }
  return false;
}

void ThreadmodelInitialization() {}
void ThreadmodelFinalization() {}
