#include "Comport.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "SerialDevice.h"

namespace {
// Last results of GetLongName and GetShortName, shared by all ports of the process.
char LongNameBuffer[4096];
char ShortNameBuffer[15];

TCommDialogProc DialogProc = nullptr;
void* DialogContext = nullptr;
}  // namespace

TDevHandle::TDevHandle(int handle) : Handle(handle) {}

TDevHandle::~TDevHandle() {
  Close();
}

TDevHandle::operator int() const {
  return Handle;
}

void TDevHandle::Assign(int handle) {
  if (handle != Handle) Close();
  Handle = handle;
}

void TDevHandle::Close() {
  if (Handle != -1) serial::Close(Handle);
  Handle = -1;
}

TComTimeouts::TComTimeouts(TDevHandle* dev) : Dev(dev), Timeouts{} {
  cto_init_default();
}

void TComTimeouts::cto_init_default() {
  Timeouts.ReadIntervalTimeout = 0xFFFFFFFFu;
  Timeouts.ReadTotalTimeoutMultiplier = 0;
  Timeouts.ReadTotalTimeoutConstant = 0;
  Timeouts.WriteTotalTimeoutMultiplier = 0;
  Timeouts.WriteTotalTimeoutConstant = 0;
}

// The device is opened non-blocking, which is what the default record asks for: reads return at
// once with what is there. Only that record is supported.
bool TComTimeouts::SetTimeouts() {
  if (!Dev || *Dev == -1) return false;
  return Timeouts.ReadIntervalTimeout == 0xFFFFFFFFu && Timeouts.ReadTotalTimeoutMultiplier == 0 &&
         Timeouts.ReadTotalTimeoutConstant == 0;
}

const uint16_t TComPort::RxBuffSize = 512;
const uint16_t TComPort::TxBuffSize = 512;
const uint32_t TComPort::BaudRates[14] = {110,   300,   1200,  2400,   4800,   9600,   14400,
                                          19200, 38400, 57600, 115200, 230400, 460800, 921600};

TComPort::TComPort(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits)
    : PortNumber(1), BaudRate(9600), ByteSize(8), Parity(0), StopBits(0), Handle(-1) {
  Close();
  Init(port, baud, byteSize, parity, stopBits);
  Timeouts = std::make_unique<TComTimeouts>(&Handle);
}

TComPort::~TComPort() {
  Close();
}

bool TComPort::Init(uint16_t port, uint32_t baud, TByteSize byteSize, TParity parity, TStopBits stopBits) {
  const bool wasOpen = IsOpen();
  if (wasOpen) Close();
  // The first rejected setting ends the sequence; the ones before it stay stored.
  TDevError error = CheckPortNumber(port);
  if (error == TDevError::None) error = CheckBaudRate(baud);
  if (error == TDevError::None) error = CheckByteSize(byteSize);
  if (error == TDevError::None) error = CheckParity(parity);
  if (error == TDevError::None) error = CheckStopBits(stopBits);
  if (error != TDevError::None) return Fail(error);
  Error = TDevError::None;
  if (wasOpen) Open();
  return true;
}

bool TComPort::IsOpen() {
  return Handle != -1;
}

bool TComPort::Open() {
  if (IsOpen()) return true;
  if (!Ping(PortNumber)) return Fail(TDevError::NoPort);
  Handle.Assign(serial::OpenExclusive(GetLongName(PortNumber)));
  if (ApplySettings()) {
    Flush();
    Error = TDevError::None;
    return true;
  }
  Close();
  return Fail(TDevError::OpenFailed);
}

void TComPort::Close() {
  Handle.Close();
}

bool TComPort::Ping(uint16_t port) {
  return serial::Present(serial::PortPath(port));
}

bool TComPort::CommDialog() {
  if (!DialogProc) return false;
  TCommConfig config{BaudRate, ByteSize, Parity, StopBits};
  if (!DialogProc(GetShortName(PortNumber), &config, DialogContext)) return false;
  BaudRate = config.BaudRate;
  ByteSize = config.ByteSize;
  Parity = config.Parity;
  StopBits = config.StopBits;
  if (IsOpen()) return ApplySettings();
  return true;
}

void TComPort::SetCommDialogProc(TCommDialogProc proc, void* context) {
  DialogProc = proc;
  DialogContext = context;
}

bool TComPort::ReadByte(uint8_t* byte) {
  if (!IsOpen()) return false;
  const int n = serial::ReadByte(Handle, byte);
  if (n < 0) return Fail(TDevError::RxError);
  return n == 1;
}

bool TComPort::WriteByte(uint8_t byte) {
  return Write(&byte, 1);
}

bool TComPort::Write(uint8_t* data, uint32_t length) {
  if (!IsOpen()) return false;
  const long n = serial::Write(Handle, data, length);
  if (n < 0) Fail(TDevError::TxError);
  return n == static_cast<long>(length);
}

bool TComPort::Flush() {
  if (!IsOpen()) return false;
  return serial::Purge(Handle);
}

const char* TComPort::GetLongName(uint16_t port) {
  std::snprintf(LongNameBuffer, sizeof LongNameBuffer, "%s", serial::PortPath(port).c_str());
  return LongNameBuffer;
}

const char* TComPort::GetShortName(uint16_t port) {
  std::snprintf(ShortNameBuffer, sizeof ShortNameBuffer, "COM%d", static_cast<int>(port));
  return ShortNameBuffer;
}

// On failure the line is the error number of the step that failed; a time-out record the device
// cannot take counts as an invalid argument.
bool TComPort::ApplySettings() {
  if (!IsOpen()) return false;
  int error = 0;
  if (!serial::Configure(Handle, BaudRate, ByteSize, static_cast<serial::Parity>(Parity), StopBits))
    error = errno;
  else if (Timeouts && !Timeouts->SetTimeouts())
    error = EINVAL;
  else if (!Flush())
    error = errno;
  if (error == 0) return true;
  return Fail(TDevError::SettingsRefused, std::to_string(error));
}

uint8_t TComPort::GetTotalByteLength() {
  return static_cast<uint8_t>(2 + ByteSize + (Parity != 0 ? 1 : 0) + (StopBits != 0 ? 1 : 0));
}

TDevError TComPort::CheckPortNumber(uint16_t port) {
  if (port < 1 || port > 255) return TDevError::BadPortNumber;
  PortNumber = port;
  return TDevError::None;
}

TDevError TComPort::CheckBaudRate(uint32_t baud) {
  if (baud != BaudRate) {
    bool known = false;
    for (uint32_t rate : BaudRates) known = known || rate == baud;
    if (!known) return TDevError::BadBaudRate;
  }
  BaudRate = baud;
  return TDevError::None;
}

TDevError TComPort::CheckByteSize(TByteSize byteSize) {
  if (byteSize < 5 || byteSize > 8) return TDevError::BadByteSize;
  ByteSize = byteSize;
  return TDevError::None;
}

TDevError TComPort::CheckParity(TParity parity) {
  if (parity > 4) return TDevError::BadParity;
  Parity = parity;
  return TDevError::None;
}

TDevError TComPort::CheckStopBits(TStopBits stopBits) {
  if (stopBits > 2) return TDevError::BadStopBits;
  StopBits = stopBits;
  return TDevError::None;
}

bool TComPort::WaitInput(double seconds) {
  if (!IsOpen()) return false;
  const int r = serial::WaitReadable(Handle, seconds);
  if (r < 0) {
    // The read side failed: a device that went away (unplugged, far end hung up) shows here, as
    // the read itself only finds no bytes.
    Fail(TDevError::RxError);
    // It reports its hang-up at once, again and again: wait the time out instead of spinning on
    // it and flooding the log with read errors.
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return r == 1;
}

bool TComPort::Fail(TDevError error, const std::string& line) {
  Error = error;
  DevLog(line.empty() ? DevErrorLine(error) : line);
  return false;
}

void TComPort::SetPortNumber(uint16_t port) {
  if (TDevError e = CheckPortNumber(port); e != TDevError::None) Fail(e);
}
void TComPort::SetBaudRate(uint32_t baud) {
  if (TDevError e = CheckBaudRate(baud); e != TDevError::None) Fail(e);
}
void TComPort::SetByteSize(TByteSize byteSize) {
  if (TDevError e = CheckByteSize(byteSize); e != TDevError::None) Fail(e);
}
void TComPort::SetParity(TParity parity) {
  if (TDevError e = CheckParity(parity); e != TDevError::None) Fail(e);
}
void TComPort::SetStopBits(TStopBits stopBits) {
  if (TDevError e = CheckStopBits(stopBits); e != TDevError::None) Fail(e);
}

void ComportInitialization() {}
void ComportFinalization() {}
