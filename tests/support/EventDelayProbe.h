#pragma once
// How long the window's thread leaves posted events waiting: a thread of its own posts a stamped
// event every few milliseconds to an object on the application's thread, which notes how late each
// one arrives. A thread that is busy (a device transaction waiting for its reply, a long loop)
// shows as the longest of those delays, whatever it was doing.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

class TEventDelayProbe : public QObject {
 public:
  explicit TEventDelayProbe(std::chrono::milliseconds period = std::chrono::milliseconds(5)) : FPeriod(period) {}
  ~TEventDelayProbe() override { Stop(); }

  void Start() {
    Stop();
    FLongest = 0;
    FDelivered = 0;
    FRunning = true;
    FPoster = std::thread([this] {
      while (FRunning) {
        QCoreApplication::postEvent(this, new TStamped);
        std::this_thread::sleep_for(FPeriod);
      }
    });
  }
  // Stops posting, takes in what is still on its way and returns the longest delay in milliseconds.
  double Stop() {
    if (FPoster.joinable()) {
      FRunning = false;
      FPoster.join();
      QCoreApplication::sendPostedEvents(this, ProbeType());
    }
    return FLongest;
  }
  double Longest() const { return FLongest; }
  int Delivered() const { return FDelivered; }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != ProbeType()) return QObject::event(e);
    const auto late = std::chrono::steady_clock::now() - static_cast<TStamped*>(e)->Posted;
    FLongest = std::max(FLongest, std::chrono::duration<double, std::milli>(late).count());
    ++FDelivered;
    return true;
  }

 private:
  static QEvent::Type ProbeType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  struct TStamped : QEvent {
    TStamped() : QEvent(ProbeType()), Posted(std::chrono::steady_clock::now()) {}
    std::chrono::steady_clock::time_point Posted;
  };

  std::chrono::milliseconds FPeriod;
  std::atomic<bool> FRunning{false};
  std::thread FPoster;
  double FLongest = 0;
  int FDelivered = 0;
};
