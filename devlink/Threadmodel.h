#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A manual-reset event: stays signalled until reset.
class TEvent {
 public:
  void Set();
  void Reset();
  bool IsSet();
  // Waits up to `ms` milliseconds (UINT32_MAX: without limit); true when the event is signalled.
  bool Wait(uint32_t ms);

 private:
  std::mutex Mutex;
  std::condition_variable Cond;
  bool Signalled = false;
};

// Worker-thread base. A derived class implements ThreadRun; StartThread runs it on its own thread.
class ThreadModel {
 public:
  ThreadModel();
  virtual ~ThreadModel();
  ThreadModel(const ThreadModel&) = delete;
  ThreadModel& operator=(const ThreadModel&) = delete;

  bool StartThread();
  bool StopThread();
  bool WaitThread(uint32_t ms);
  bool QueryExitEvent(uint32_t ms);
  bool ThreadRunning();

  virtual void BeforeThread();
  virtual void AfterThread();
  virtual bool ThreadRun() = 0;

  // Non-zero while a worker thread runs: an id of our own, not a system handle.
  uintptr_t ThreadHandle;
  bool IdlePriority;
  TEvent StartedEvent;
  TEvent FinishedEvent;
  TEvent ExitEvent;
  bool ExitCode;

 private:
  static void ThreadProxy(ThreadModel* self);
  bool Collect(uint32_t ms);
  std::mutex HandleMutex;
  bool Launched = false;  // a started thread whose end has not been seen yet
};
