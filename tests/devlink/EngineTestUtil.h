#pragma once
#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "DevsimLine.h"
#include "Modbusengine.h"

inline const std::string kRepeat = "Class ModbusEngine: one more repeat to connect to the slave device!";

// Processor time of the calling thread, in seconds.
inline double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the lines of captured diagnostic output that equal `line`.
inline int CountLines(const std::string& text, const std::string& line) {
  int n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    if (text.compare(pos, end - pos, line) == 0) ++n;
    pos = end + 1;
  }
  return n;
}

// An engine on a fresh simulator. The reply window is generous for loaded machines; the end-of-frame
// silence is shortened so that tests run fast.
class EngineOnDevsim : public ::testing::Test {
 protected:
  bool StartLine(const std::vector<std::string>& options, uint32_t baud = 115200) {
    if (!sim_.Start(options)) return false;
    engine_ = std::make_unique<TModbusEngine>(sim_.Com(), baud, 8, 0, 0);
    engine_->ReplyTimeout = 2.0f;
    engine_->SetFrameSilence(0.02f);
    return engine_->Start();
  }

  // Writes a request into the message buffer.
  void Request(std::initializer_list<uint8_t> bytes) {
    size_t i = 0;
    for (uint8_t b : bytes) engine_->Message[i++] = b;
  }

  std::vector<uint8_t> Reply(size_t from, size_t count) const {
    return std::vector<uint8_t>(engine_->Message.get() + from, engine_->Message.get() + from + count);
  }

  testline::DevsimProcess sim_;
  std::unique_ptr<TModbusEngine> engine_;
};
