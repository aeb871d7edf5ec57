#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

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
// A thread cannot be killed safely, so the object keeps its worker until the worker has ended: a
// wait that times out reports false and leaves the worker running and owned, and the destructor
// asks it to exit and waits for it. Every derived class stops the thread in its own destructor: a
// worker may not have reached ThreadRun yet, and once the derived part is gone the call would land
// on the pure virtual.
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
  // Waits up to `ms` for the worker's end and joins it; false when it still runs.
  bool Join(uint32_t ms);
  std::mutex HandleMutex;
  std::thread FWorker;  // joinable from StartThread until the ended worker has been joined
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ThreadmodelInitialization();
void ThreadmodelFinalization();
