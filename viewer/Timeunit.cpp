#include "Timeunit.h"

#include <iterator>

#include "Warning.h"

TDateTime THWTime::PeriodOfIndex(uint8_t index) {
  // Minutes, seconds and milliseconds of each period code; an unknown code is taken for 1 s.
  struct Period {
    int min, sec, msec;
  };
  static constexpr Period kPeriods[] = {{0, 0, 100}, {0, 0, 200}, {0, 0, 500}, {0, 1, 0},
                                        {0, 2, 0},   {0, 5, 0},   {0, 10, 0},  {0, 30, 0},
                                        {1, 0, 0},   {5, 0, 0},   {10, 0, 0}};
  const Period& p = index < std::size(kPeriods) ? kPeriods[index] : kPeriods[3];
  return EncodeTime(0, p.min, p.sec, p.msec);
}

void THWTime::DecodeTime(const TDFPageRecord* page, TDateTime* out) const {
  // Every field out of range is reported, each with its own warning.
  bool ok = true;
  auto reject = [&ok](bool bad, const char* warning) {
    if (!bad) return;
    ShowWarning("%s", warning);
    ok = false;
  };
  reject(page->Year > 200, "Ошибка чтения времени в архиве. Год должен лежать в диапазоне 2000-2200.");
  reject(page->Month == 0 || page->Month > 12,
         "Ошибка чтения времени в архиве. Недопустимое значение месяца.");
  reject(page->Day == 0 || page->Day > 31, "Ошибка чтения времени в архиве. Недопустимое число в месяце.");
  reject(page->Hours > 23, "Ошибка чтения времени в архиве. Недопустимое значение часа.");
  reject(page->Minutes > 59, "Ошибка чтения времени в архиве. Недопустимое значение минут.");
  reject(page->Seconds > 59, "Ошибка чтения времени в архиве. Недопустимое значение секунд.");
  TDateTime date = 0;
  // A day that passes the range check may still not exist in its month (31 April, 29 February of
  // a common year): that is a bad day like any other, not an error to raise.
  reject(ok && !TryEncodeDate(2000 + page->Year, page->Month, page->Day, date),
         "Ошибка чтения времени в архиве. Недопустимое число в месяце.");
  if (!ok) {
    *out = EncodeDate(2000, 1, 1);
    return;
  }
  *out = date + EncodeTime(page->Hours, page->Minutes, page->Seconds, 0);
}

void THWTime::GetRecordPeriod(const TDFPageRecord* page, TDateTime* out, bool versionFlag) const {
  uint8_t index = versionFlag ? page->PeriodCode : static_cast<uint8_t>(page->PeriodCode + 3);
  *out = PeriodOfIndex(index);
}

int THWTime::GetPageEndTime(const TDFPageRecord* page, TDateTime* out, bool versionFlag,
                            uint8_t deviceType) const {
  TDateTime period = 0;
  GetRecordPeriod(page, &period, versionFlag);
  TDateTime t = 0;
  DecodeTime(page, &t);
  int records = FAT->GetPageNumberOf(const_cast<TDFPageRecord*>(page), deviceType);
  // Added once per record, as the devices' own clocks advance.
  for (int i = 0; i < records; ++i) t += period;
  *out = t;
  return records;
}

void THWTime::GetPickerDateTime(TDateTime date, TDateTime time, TDateTime* out) const {
  uint16_t h = 0, m = 0, s = 0, ms = 0;
  ::DecodeTime(time, h, m, s, ms);
  *out = DateOf(date) + EncodeTime(h, m, s, 0);
}

void THWTime::SetPickerDateTime(TDateTime* date, TDateTime* time, TDateTime value) const {
  *date = DateOf(value);
  *time = TimeOf(value);
}
