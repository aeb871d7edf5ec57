#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "Comport.h"
#include "Crc16.h"
#include "Performancecounter.h"
#include "Threadmodel.h"

// Modbus RTU master over one serial port. A device operation writes a request (slave address,
// function code, data; no CRC) into Message and calls TxRxMessage(length); the reply is left in
// Message until the next transaction.
class TModbusEngine : public ThreadModel {
 public:
  TModbusEngine(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits);
  ~TModbusEngine() override;

  bool Start();
  void Stop();
  bool Init(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits);
  bool CommDialog();
  bool CommPing(uint16_t port);
  bool TxRxMessage(uint16_t length);
  uint8_t GetNumberOfRetries();
  void SetNumberOfRetries(uint8_t retries);

  bool SendRequest(uint16_t length);
  bool GetReply();
  bool TestRxMessage(uint16_t length);
  bool TestMessCRC(uint16_t length);
  long double Get35t();
  void TurnaroundDelay();

  bool ThreadRun() override;

  static const uint16_t MessMaxLenght;
  static const uint8_t FullUartByteLenght;

  // Asked before each repeated attempt of a transaction; false gives the transaction up at once. A
  // program with a stop button sets it for a long read, so that a stop does not wait out every
  // attempt on a silent device.
  bool MayRetry();

  // True once the port's device went away (unplugged, hung up, its device file removed): the port
  // has been closed, and every transaction fails at once, without attempts, until Start opens it
  // again. A program tells this apart from a silent device and ends its work.
  bool PortLost() const { return Port->Lost; }

  std::unique_ptr<TPerformanceCounter> Timer;
  std::unique_ptr<TCRC16> Crc;
  std::unique_ptr<TComPort> Port;
  uint8_t ExpectedSlave;
  uint8_t ExpectedFunction;
  bool CrcBytesEqual;
  std::unique_ptr<uint8_t[]> SavedMessage;
  uint16_t MessageLength;
  std::unique_ptr<uint8_t[]> Message;  // 256 bytes
  float ReplyTimeout;       // seconds from the end of the request to the end of the reply, 0.5
  uint8_t NumberOfRetries;  // attempts per transaction in all, 10
  float FrameSilence;       // silence that ends a reply frame, 0.05 s
  float BroadcastDelay;     // pause after a broadcast request, 0.2 s
  uint16_t ReplyLength;     // bytes received by the last attempt (CRC included), 0 for none
  std::function<bool()> RetryGate;  // asked by MayRetry; empty: always retry
  bool GaveUp;                      // the last transaction ended because the gate said no
};
