#pragma once
#include <cstdint>
#include <memory>

#include "Comport.h"
#include "Crc16.h"
#include "Devresult.h"
#include "Performancecounter.h"
#include "Threadmodel.h"

// Modbus RTU master over one serial port. A device operation writes a request (slave address,
// function code, data; no CRC) into Message() and calls TxRxMessage(length), or Exchange(length) for
// the reply as its own bytes; the reply stays in Message() until the next transaction.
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

  // The transaction of TxRxMessage, with its outcome: a copy of the reply (CRC included; empty for a
  // broadcast), or why the last attempt failed.
  TDevResult<TDevBytes> Exchange(uint16_t length);

  bool SendRequest(uint16_t length);
  bool GetReply();
  bool TestRxMessage(uint16_t length);
  bool TestMessCRC(uint16_t length);
  long double Get35t();
  void TurnaroundDelay();

  bool ThreadRun() override;

  static const uint16_t MessMaxLenght;
  static const uint8_t FullUartByteLenght;

  // Gives a line to the process-wide log; the device operations report through it too.
  void Say(const std::string& line) const;
  // Why the last transaction (or Start) failed; None after a success.
  TDevError LastError() const { return Error; }

  // The 256-byte message buffer: the request before a transaction, the reply after it.
  uint8_t* Message() { return FMessage.get(); }
  const uint8_t* Message() const { return FMessage.get(); }
  // Bytes received by the last attempt (CRC included), 0 for none.
  uint16_t ReplyLength() const { return FReplyLength; }
  // The two CRC bytes of the last request were equal (see TestMessCRC).
  bool CrcBytesEqual() const { return FCrcBytesEqual; }
  TPerformanceCounter& Timer() { return *FTimer; }

  // Seconds from the end of the request to the end of the reply, 0.5.
  float ReplyTimeout() const { return FReplyTimeout; }
  void SetReplyTimeout(float seconds) { FReplyTimeout = seconds; }
  // Silence that ends a reply frame, 0.05 s; tests over pseudo-terminals shorten it.
  float FrameSilence() const { return FFrameSilence; }
  void SetFrameSilence(float seconds) { FFrameSilence = seconds; }
  // Pause after a broadcast request, 0.2 s.
  float BroadcastDelay() const { return FBroadcastDelay; }
  void SetBroadcastDelay(float seconds) { FBroadcastDelay = seconds; }

 private:
  bool Fail(TDevError error);

  std::unique_ptr<TPerformanceCounter> FTimer;
  std::unique_ptr<TCRC16> Crc;

 public:
  // The port with its five settings, a field in its place among the others: the program reads it
  // directly, after the port dialog and for its settings file.
  std::unique_ptr<TComPort> Port;

 private:
  uint8_t ExpectedSlave;
  uint8_t ExpectedFunction;
  bool FCrcBytesEqual;
  std::unique_ptr<uint8_t[]> SavedMessage;
  uint16_t MessageLength;
  std::unique_ptr<uint8_t[]> FMessage;
  float FReplyTimeout;
  uint8_t NumberOfRetries;  // attempts per transaction in all, 10
  float FFrameSilence;
  float FBroadcastDelay;
  uint16_t FReplyLength;
  TDevError Error = TDevError::None;
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusengineInitialization();
void ModbusengineFinalization();
