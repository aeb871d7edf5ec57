#pragma once
#include <cstdint>

#include "Modbusstelvanfat.h"
#include "SysUtils.h"

// Time stamps of the archive pages: each page record carries the date and time of the page's first
// record and a code for the record period; the records follow one another at that period.
class THWTime {
 public:
  // The page reader counts the records of a page (their size depends on the device type).
  explicit THWTime(TModbusStelvanFAT* fat) : FAT(fat) {}

  TModbusStelvanFAT* FAT;  // not owned

  // Number of rows of the record period table; any other index means 1 s.
  static constexpr int PeriodCount = 11;

  // The period of a row of the table (index computed in one byte, as the devices count).
  static TDateTime PeriodOfIndex(uint8_t index);

  // The page's time stamp. Fields out of range give one warning each and 1 January 2000, 00:00:00.
  void DecodeTime(const TDFPageRecord* page, TDateTime* out) const;

  // The record period: table row PeriodCode + 3 for firmware before 1.40, PeriodCode from 1.40 on.
  void GetRecordPeriod(const TDFPageRecord* page, TDateTime* out, bool versionFlag) const;

  // The moment one period after the page's last record; returns the number of records of the page.
  int GetPageEndTime(const TDFPageRecord* page, TDateTime* out, bool versionFlag, uint8_t deviceType) const;

  // Date and time pickers: the date part of one value plus the hours, minutes and seconds of the other
  // (milliseconds dropped).
  void GetPickerDateTime(TDateTime date, TDateTime time, TDateTime* out) const;
  // Splits one value into the date for a date picker and the time of day for a time picker.
  void SetPickerDateTime(TDateTime* date, TDateTime* time, TDateTime value) const;
};
