// Framing checked against an independent Modbus RTU implementation, libmodbus.
#include <modbus.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "Crc16.h"
#include "DevsimArchive.h"
#include "EngineTestUtil.h"
#include "Modbusengine.h"

namespace {

// Two pseudo-terminals joined back to back, like a null-modem cable: what one side's program writes,
// the other side's program reads.
class PtyPair {
 public:
  PtyPair() {
    bridge_ = std::thread([this] { Bridge(); });
  }
  ~PtyPair() {
    stop_ = true;
    bridge_.join();
  }
  const std::string& Path(int side) const { return side_[side].Path(); }

 private:
  void Bridge() {
    while (!stop_) {
      struct pollfd p[2] = {{side_[0].Master(), POLLIN, 0}, {side_[1].Master(), POLLIN, 0}};
      if (poll(p, 2, 20) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & POLLIN)) continue;
        uint8_t buf[512];
        const ssize_t n = read(side_[i].Master(), buf, sizeof buf);
        if (n > 0) (void)!write(side_[1 - i].Master(), buf, static_cast<size_t>(n));
      }
    }
  }
  testline::PseudoTerminal side_[2];
  std::atomic<bool> stop_{false};
  std::thread bridge_;
};

// (a) The engine as master, a libmodbus slave answering standard function 3.
TEST(Libmodbus, EngineReadsHoldingRegistersFromALibmodbusSlave) {
  PtyPair line;
  const uint16_t com = testline::NextCom();
  const testline::PortLink link(com, line.Path(0));
  ASSERT_TRUE(link.Ok());

  modbus_t* ctx = modbus_new_rtu(line.Path(1).c_str(), 115200, 'N', 8, 1);
  ASSERT_NE(ctx, nullptr);
  modbus_set_slave(ctx, 17);
  ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
  modbus_set_indication_timeout(ctx, 0, 100000);
  modbus_mapping_t* map = modbus_mapping_new(0, 0, 64, 0);
  for (int i = 0; i < 64; ++i) map->tab_registers[i] = static_cast<uint16_t>(0x1000 + i * 0x0101);
  std::atomic<bool> stop{false};
  std::atomic<int> served{0};
  std::thread slave([&] {
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop) {
      const int rc = modbus_receive(ctx, query);
      if (rc > 0 && modbus_reply(ctx, query, rc, map) > 0) ++served;
    }
  });

  TModbusEngine engine(com, 115200, 8, 0, 0);
  engine.ReplyTimeout = 2.0f;
  engine.SetFrameSilence(0.02f);
  ASSERT_TRUE(engine.Start());
  for (uint16_t start : {0, 10, 61}) {
    const uint16_t count = start == 61 ? 3 : 5;
    uint8_t* m = engine.Message.get();
    m[0] = 17;
    m[1] = 3;
    m[2] = static_cast<uint8_t>(start >> 8);  // standard Modbus: big-endian fields
    m[3] = static_cast<uint8_t>(start);
    m[4] = 0;
    m[5] = static_cast<uint8_t>(count);
    ASSERT_TRUE(engine.TxRxMessage(6)) << start;
    EXPECT_EQ(m[0], 17);
    EXPECT_EQ(m[1], 3);
    EXPECT_EQ(m[2], 2 * count);
    EXPECT_EQ(engine.ReplyLength(), 3 + 2 * count + 2);
    for (int i = 0; i < count; ++i) {
      const uint16_t value = static_cast<uint16_t>(m[3 + 2 * i] << 8 | m[4 + 2 * i]);
      EXPECT_EQ(value, map->tab_registers[start + i]) << start << "+" << i;
    }
  }
  // Beyond the mapping libmodbus answers with exception 2, which the engine refuses every time.
  engine.SetNumberOfRetries(2);
  const uint8_t beyond[] = {17, 3, 0, 100, 0, 1};
  std::memcpy(engine.Message.get(), beyond, sizeof beyond);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine.TxRxMessage(6));
  EXPECT_EQ(
      CountLines(testing::internal::GetCapturedStderr(), "Class ModbusEngine, error: Rx Exception Code!"), 2);
  EXPECT_EQ(engine.Message[1], 0x83);
  EXPECT_EQ(engine.Message[2], 2);
  engine.Stop();

  stop = true;
  slave.join();
  EXPECT_GE(served.load(), 3);
  modbus_mapping_free(map);
  modbus_close(ctx);
  modbus_free(ctx);
}

// (b) A libmodbus master sends raw requests to the simulator. libmodbus frames replies by the
// standard layouts only: it takes the reply of a service command 1-6 (three bytes) and exception
// replies of any function itself; the longer data replies of 102 and 109 are read off the line and
// checked with the engine's CRC.
class LibmodbusMaster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Start({"--slave", "5,type=10,seed=9", "--slave", "6,badcrc"}));
    ctx_ = modbus_new_rtu(sim_.PtsPath().c_str(), 115200, 'N', 8, 1);
    ASSERT_NE(ctx_, nullptr);
    modbus_set_slave(ctx_, 5);
    ASSERT_EQ(modbus_connect(ctx_), 0) << modbus_strerror(errno);
    modbus_set_response_timeout(ctx_, 2, 0);
  }
  void TearDown() override {
    if (ctx_) {
      modbus_close(ctx_);
      modbus_free(ctx_);
    }
  }

  // Sends through libmodbus (which appends its CRC) and reads the whole reply off the line.
  std::vector<uint8_t> RawTransaction(const std::vector<uint8_t>& request) {
    EXPECT_GT(modbus_send_raw_request(ctx_, request.data(), static_cast<int>(request.size())), 0);
    const int fd = modbus_get_socket(ctx_);
    std::vector<uint8_t> reply;
    struct pollfd p {
      fd, POLLIN, 0
    };
    int wait = 2000;
    while (poll(&p, 1, wait) > 0) {
      uint8_t buf[300];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      reply.insert(reply.end(), buf, buf + n);
      wait = 50;  // the rest of the frame follows at once
    }
    return reply;
  }

  static bool CrcOk(const std::vector<uint8_t>& frame) {
    if (frame.size() < 4) return false;
    const uint16_t crc = TCRC16::CRC16(frame.data(), static_cast<uint16_t>(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
  }

  testline::DevsimProcess sim_;
  modbus_t* ctx_ = nullptr;
};

TEST_F(LibmodbusMaster, ServiceCommandRepliesAreTakenByLibmodbus) {
  for (uint8_t command = 1; command <= 6; ++command) {
    const uint8_t request[] = {5, 108, command};
    ASSERT_EQ(modbus_send_raw_request(ctx_, request, 3), 5);
    uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
    const int rc = modbus_receive_confirmation(ctx_, reply);
    ASSERT_EQ(rc, 5) << int(command) << ": " << modbus_strerror(errno);
    EXPECT_EQ(reply[0], 5);
    EXPECT_EQ(reply[1], 108);
    EXPECT_EQ(reply[2], command);
  }
}

// The same reply with a spoiled CRC is refused: libmodbus does check.
TEST_F(LibmodbusMaster, BadCrcIsRefusedByLibmodbus) {
  modbus_set_slave(ctx_, 6);
  const uint8_t request[] = {6, 108, 1};
  ASSERT_EQ(modbus_send_raw_request(ctx_, request, 3), 5);
  uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
  EXPECT_EQ(modbus_receive_confirmation(ctx_, reply), -1);
  EXPECT_EQ(errno, EMBBADCRC);
}

TEST_F(LibmodbusMaster, ExceptionRepliesOf102And109AreTakenByLibmodbus) {
  struct Case {
    std::vector<uint8_t> request;
    uint8_t code;
  };
  const Case cases[] = {
      {{5, 102, 0x00, 0x20, 0, 0, 33, 0}, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},  // page 8192 does not exist
      {{5, 102, 1, 0, 0x00, 0x02, 33, 0},
       MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS},              // offset 512 + 33 runs past the page
      {{5, 109, 9}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},   // no such archive query
      {{5, 108, 99}, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE},  // no such service command
      {{5, 107, 0}, MODBUS_EXCEPTION_ILLEGAL_FUNCTION},     // no such function
  };
  for (const auto& c : cases) {
    ASSERT_GT(modbus_send_raw_request(ctx_, c.request.data(), static_cast<int>(c.request.size())), 0);
    uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
    // Framing and CRC accepted: the five bytes of an exception reply.
    ASSERT_EQ(modbus_receive_confirmation(ctx_, reply), 5)
        << int(c.request[1]) << ": " << modbus_strerror(errno);
    EXPECT_EQ(reply[0], 5);
    EXPECT_EQ(reply[1], c.request[1] | 0x80);
    EXPECT_EQ(reply[2], c.code);
  }
}

TEST_F(LibmodbusMaster, DataRepliesOf102And109CarryTheArchive) {
  devsim::ArchiveOptions options;
  options.seed = 9;
  options.deviceType = 10;
  const devsim::Archive archive = devsim::GenerateArchive(options);
  const devsim::VolumeInfo& v = archive.volumes.at(1);

  std::vector<uint8_t> r = RawTransaction({5, 109, 1});
  ASSERT_EQ(r.size(), 9u);
  EXPECT_TRUE(CrcOk(r));
  EXPECT_EQ(r[3] | r[4] << 8 | r[5] << 16 | static_cast<uint32_t>(r[6]) << 24, archive.FirstVolume());

  r = RawTransaction({5, 109, 4, static_cast<uint8_t>(v.number), static_cast<uint8_t>(v.number >> 8),
                      static_cast<uint8_t>(v.number >> 16), static_cast<uint8_t>(v.number >> 24)});
  ASSERT_EQ(r.size(), 11u);
  EXPECT_TRUE(CrcOk(r));
  EXPECT_EQ(r[7] | r[8] << 8, v.lastPage);

  r = RawTransaction(
      {5, 102, static_cast<uint8_t>(v.lastPage), static_cast<uint8_t>(v.lastPage >> 8), 0, 0, 33, 0});
  ASSERT_EQ(r.size(), 8u + 33 + 2);
  EXPECT_TRUE(CrcOk(r));
  const uint8_t* page = archive.Page(v.lastPage);
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 8, r.begin() + 41), std::vector<uint8_t>(page, page + 33));
}

}  // namespace
