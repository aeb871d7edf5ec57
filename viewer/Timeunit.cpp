#include "Timeunit.h"

#include "Warning.h"

TDateTime THWTime::PeriodOfIndex(uint8_t index) {
  switch (index) {
    case 0:
      return EncodeTime(0, 0, 0, 100);
    case 1:
      return EncodeTime(0, 0, 0, 200);
    case 2:
      return EncodeTime(0, 0, 0, 500);
    case 3:
      return EncodeTime(0, 0, 1, 0);
    case 4:
      return EncodeTime(0, 0, 2, 0);
    case 5:
      return EncodeTime(0, 0, 5, 0);
    case 6:
      return EncodeTime(0, 0, 10, 0);
    case 7:
      return EncodeTime(0, 0, 30, 0);
    case 8:
      return EncodeTime(0, 1, 0, 0);
    case 9:
      return EncodeTime(0, 5, 0, 0);
    case 10:
      return EncodeTime(0, 10, 0, 0);
    default:
      return EncodeTime(0, 0, 1, 0);
  }
}

void THWTime::DecodeTime(const TDFPageRecord* page, TDateTime* out) const {
  bool ok = true;
  if (page->Year > 200) {
    ShowWarning("Ошибка чтения времени в архиве. Год должен лежать в диапазоне 2000-2200.");
    ok = false;
  }
  if (page->Month == 0 || page->Month > 12) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое значение месяца.");
    ok = false;
  }
  if (page->Day == 0 || page->Day > 31) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое число в месяце.");
    ok = false;
  }
  if (page->Hours > 23) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое значение часа.");
    ok = false;
  }
  if (page->Minutes > 59) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое значение минут.");
    ok = false;
  }
  if (page->Seconds > 59) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое значение секунд.");
    ok = false;
  }
  TDateTime date = 0;
  // A day that passes the range check may still not exist in its month (31 April, 29 February of
  // a common year): that is a bad day like any other, not an error to raise.
  if (ok && !TryEncodeDate(2000 + page->Year, page->Month, page->Day, date)) {
    ShowWarning("Ошибка чтения времени в архиве. Недопустимое число в месяце.");
    ok = false;
  }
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
