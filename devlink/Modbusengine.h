#pragma once
#include <cstdint>
#include <memory>

#include "Comport.h"
#include "Crc16.h"
#include "Devresult.h"
#include "Performancecounter.h"
#include "Threadmodel.h"

// Modbus RTU master over one serial port. A device operation writes a request (slave address,
// function code, data; no CRC) into Message and calls TxRxMessage(length), or Exchange(length) for
// the reply as its own bytes; the reply stays in Message until the next transaction.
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

  // Bytes received by the last attempt (CRC included), 0 for none.
  uint16_t ReplyLength() const { return FReplyLength; }
  // Silence that ends a reply frame, 0.05 s; tests over pseudo-terminals shorten it.
  float FrameSilence() const { return FFrameSilence; }
  void SetFrameSilence(float seconds) { FFrameSilence = seconds; }
  // Pause after a broadcast request, 0.2 s.
  float BroadcastDelay() const { return FBroadcastDelay; }
  void SetBroadcastDelay(float seconds) { FBroadcastDelay = seconds; }

  // The engine's state, read directly by the device operations and by the program (the port with its
  // five settings, the message buffer).
  std::unique_ptr<TPerformanceCounter> Timer;  // the time of the last byte sent or received
  std::unique_ptr<TCRC16> Crc;
  std::unique_ptr<TComPort> Port;
  uint8_t ExpectedSlave;     // address byte of the last request
  uint8_t ExpectedFunction;  // function byte of the last request
  bool CrcBytesEqual;        // the two CRC bytes of the last request were equal (see TestMessCRC)
  std::unique_ptr<uint8_t[]> SavedMessage;  // the request, kept for the repeated attempts
  uint16_t MessageLength;                   // request length without CRC
  // 256 bytes: the request before a transaction, the reply (or what came of it) after it.
  std::unique_ptr<uint8_t[]> Message;
  float ReplyTimeout;       // seconds from the end of the request to the end of the reply, 0.5
  uint8_t NumberOfRetries;  // attempts per transaction in all, 10

 private:
  bool Fail(TDevError error);

  float FFrameSilence;
  float FBroadcastDelay;
  uint16_t FReplyLength;
  TDevError Error = TDevError::None;
};

// The unit's start-up and shut-down, exported by name like the rest of the library; this unit has
// nothing to set up or tear down.
void ModbusengineInitialization();
void ModbusengineFinalization();
