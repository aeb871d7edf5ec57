#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "EngineTestUtil.h"
#include "Mstimer.h"
#include "Performancecounter.h"
#include "Threadmodel.h"


namespace {

// A length out of range is the timer's own line on the log, once, and an interval already over.
TEST(MsTimer, IntervalsThatEndAtOnce) {
  TMsTimer timer;
  testing::internal::CaptureStderr();
  timer.StartWaitingInterwal(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(timer.TimeIsUp());
  for (float bad : {-1.0f, 5e6f}) {
    testing::internal::CaptureStderr();
    timer.StartWaitingInterwal(bad);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Class MsTimer: Timer delay is too big or less then zerro!\n")
        << bad;
    EXPECT_TRUE(timer.TimeIsUp()) << bad;
    EXPECT_EQ(timer.RemainingMs(), 0u);
  }
}

TEST(MsTimer, HalfASecondIs500Ms) {
  TMsTimer timer;
  const uint64_t before = TMsTimer::NowMs();
  timer.StartWaitingInterwal(0.5f);
  const uint64_t after = TMsTimer::NowMs();
  EXPECT_GE(timer.Deadline, before + 500);
  EXPECT_LE(timer.Deadline, after + 500);
  EXPECT_FALSE(timer.TimeIsUp());
  EXPECT_LE(timer.RemainingMs(), 500u);
}

TEST(PerformanceCounter, MeasuresFromTheLastActivity) {
  TPerformanceCounter counter;
  EXPECT_GT(counter.Frequency, 0u);
  counter.LastActive -= static_cast<int64_t>(counter.Frequency);  // one second ago
  EXPECT_GE(counter.DifferToNowInSec(), 1.0L);
  const int64_t before = counter.LastActive;
  counter.DelayInSecFromLastActive(0.5f);  // long past: returns at once, stamps nothing
  EXPECT_EQ(counter.LastActive, before);
  counter.UpdateLastActiveTic();
  counter.DelayInSecFromLastActive(0.003f);
  EXPECT_GE(counter.DifferToNowInSec(), 0.003L);
  EXPECT_NEAR(static_cast<double>(counter.GetLastActive()),
              static_cast<double>(counter.LastActive) / counter.Frequency, 1e-6);
}

// The gap before a request is waited out on the processor, not asleep: a sleeping wait uses next to
// no processor time, a busy one uses it for as long as it runs (a loose share, for loaded machines).
TEST(PerformanceCounter, TheDelayIsABusyWait) {
  TPerformanceCounter counter;
  const double cpuBefore = ThreadCpuSeconds();
  counter.UpdateLastActiveTic();
  counter.DelayInSecFromLastActive(0.2f);
  const double wall = static_cast<double>(counter.DifferToNowInSec());
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  EXPECT_GE(wall, 0.2);
  EXPECT_GE(cpu, 0.02 * wall) << "processor " << cpu << " s of " << wall << " s";
}

TEST(PerformanceCounter, NoFrequencyDoesNotDivideByZero) {
  TPerformanceCounter counter;
  counter.Frequency = 0;
  EXPECT_EQ(counter.DifferToNowInSec(), 0.0L);
  EXPECT_EQ(counter.GetLastActive(), 0.0L);
  counter.DelayInSecFromLastActive(10.0f);  // must not hang
}

class Worker : public ThreadModel {
 public:
  explicit Worker(bool obeyExit) : obeyExit_(obeyExit) {}
  ~Worker() override {
    release = true;
    StopThread();
  }
  bool ThreadRun() override {
    ran = true;
    while (!release) {
      if (obeyExit_ && QueryExitEvent(5)) return true;
      if (!obeyExit_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::atomic<bool> ran{false};
  std::atomic<bool> release{false};

 private:
  bool obeyExit_;
};

TEST(ThreadModel, StartStopAndWait) {
  Worker w(true);
  EXPECT_FALSE(w.WaitThread(10));  // nothing started
  EXPECT_TRUE(w.StopThread());
  ASSERT_TRUE(w.StartThread());
  EXPECT_TRUE(w.ThreadRunning());
  EXPECT_FALSE(w.StartThread());  // one at a time
  EXPECT_TRUE(w.StopThread());    // the worker sees the exit event
  EXPECT_TRUE(w.ran);
  EXPECT_FALSE(w.ThreadRunning());
  EXPECT_TRUE(w.ExitCode);

  // A wait on a running worker comes back when the worker ends.
  w.release = false;
  ASSERT_TRUE(w.StartThread());
  std::thread releaser([&w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.release = true;
  });
  EXPECT_TRUE(w.ThreadRunning());
  EXPECT_TRUE(w.WaitThread(10000));
  releaser.join();
  EXPECT_FALSE(w.ThreadRunning());
}

// Once the worker has ended there is no thread to wait for, whether or not it was joined yet.
TEST(ThreadModel, WaitAfterTheWorkerEndedFindsNoThread) {
  Worker w(true);
  ASSERT_TRUE(w.StartThread());
  w.release = true;
  ASSERT_TRUE(w.FinishedEvent.Wait(10000));
  EXPECT_EQ(w.ThreadHandle, 0u);
  EXPECT_FALSE(w.WaitThread(10));
  // Stopping no thread asks nothing of it and forgets the finish.
  EXPECT_TRUE(w.StopThread());
  EXPECT_FALSE(w.ExitEvent.Wait(0));
  EXPECT_FALSE(w.FinishedEvent.Wait(0));
  EXPECT_FALSE(w.WaitThread(10));
}

// A worker cannot be killed safely. One that outlives a wait stays the object's own: it is reported as
// running, no second one starts beside it, and the object is not destroyed under it.
std::atomic<bool> slowRelease{false};
std::atomic<bool> slowFinished{false};

class Slow : public ThreadModel {
 public:
  // An idle-priority worker may be preempted between its start and ThreadRun: the derived part
  // has to outlive it.
  ~Slow() override { StopThread(); }
  bool ThreadRun() override {
    while (!slowRelease) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    slowFinished = true;
    return true;
  }
};

TEST(ThreadModel, WorkerThatOutlivesAWaitStaysOwnedUntilItEnds) {
  {
    Slow w;
    w.IdlePriority = true;
    ASSERT_TRUE(w.StartThread());
    EXPECT_FALSE(w.WaitThread(20));
    EXPECT_TRUE(w.ThreadRunning());
    EXPECT_FALSE(w.StartThread());  // the first one still runs
    slowRelease = true;
  }  // the destructor waits for the worker
  EXPECT_TRUE(slowFinished);

  // A worker that ended on its own is collected by the next start.
  Worker w(true);
  ASSERT_TRUE(w.StartThread());
  w.release = true;
  ASSERT_TRUE(w.FinishedEvent.Wait(10000));
  w.release = false;
  EXPECT_TRUE(w.StartThread());
  EXPECT_TRUE(w.StopThread());
}

TEST(TEvent, ManualReset) {
  TEvent e;
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));  // stays signalled
  e.Reset();
  EXPECT_FALSE(e.IsSet());
  std::thread t([&] { e.Set(); });
  EXPECT_TRUE(e.Wait(10000));
  t.join();
}

}  // namespace
