{ Writes the golden tables of tests/sysutils/data with Free Pascal's SysUtils.
  Build and run:  fpc -O1 -FE/tmp gen.pas && /tmp/gen > ../data/golden.tsv
  Each line: kind, inputs, result, separated by TABs. Doubles are given as their 16 hex
  digits (IEEE bits) so both sides read the very same value. Where our code differs from
  Free Pascal on purpose, data/golden_overrides.tsv gives our text and the reason. }
program gen;

{$mode objfpc}{$H+}

uses SysUtils, DateUtils, Math;

const
  TAB = #9;

type
  TQWordRec = packed record
    case Integer of
      0: (D: Double);
      1: (Q: QWord);
  end;

function Bits(D: Double): string;
var
  R: TQWordRec;
begin
  R.D := D;
  Result := IntToHex(R.Q, 16);
end;

procedure Pin;
var
  I: Integer;
const
  SM: array[1..12] of string = ('Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec');
  LM: array[1..12] of string = ('January', 'February', 'March', 'April', 'May', 'June', 'July',
    'August', 'September', 'October', 'November', 'December');
  SD: array[1..7] of string = ('Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat');
  LD: array[1..7] of string = ('Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday');
begin
  DefaultFormatSettings.DecimalSeparator := '.';
  DefaultFormatSettings.ThousandSeparator := ',';
  DefaultFormatSettings.DateSeparator := '/';
  DefaultFormatSettings.TimeSeparator := ':';
  DefaultFormatSettings.ShortDateFormat := 'dd/mm/yyyy';
  DefaultFormatSettings.LongDateFormat := 'dd mmmm yyyy';
  DefaultFormatSettings.ShortTimeFormat := 'hh:nn';
  DefaultFormatSettings.LongTimeFormat := 'hh:nn:ss';
  DefaultFormatSettings.TimeAMString := 'AM';
  DefaultFormatSettings.TimePMString := 'PM';
  for I := 1 to 12 do
  begin
    DefaultFormatSettings.ShortMonthNames[I] := SM[I];
    DefaultFormatSettings.LongMonthNames[I] := LM[I];
  end;
  for I := 1 to 7 do
  begin
    DefaultFormatSettings.ShortDayNames[I] := SD[I];
    DefaultFormatSettings.LongDayNames[I] := LD[I];
  end;
end;

const
  FloatPictures: array[0..33] of string = (
    '0', '0.00', '#,##0.00', '#,##0.###', '#.##', '0.###', '#', '00000',
    '0.00E+00', '0.###E-0', '##0.0E+0', '0.0e-00', '#,##0.00;(#,##0.00)', '0.0;-0.0;"zero"',
    '#,##0;;Zero', '0.00;;', '"$"#,##0.00', '''T: ''0.0'' C''', '00-00', '#,##0.00 x',
    '', '0.000000000000000000', '#,###', '0.0;;', '#;#;#', '#,##0.0;-#,##0.0;0',
    '0.###############', '###,###,##0.00', ';', ';;', ';;;', ';0.00', ';;0.0', '0.0;');
  FloatValues: array[0..31] of Double = (
    0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.005, 0.015, 0.125, 1234.5678, -1234.5678,
    1234567.891, 0.0001234, 1e18, -1e18, 1e17, 3.4028235e38, 1e-10, 123456789012345678,
    999.9999, 0.045, 12.345, 0.1, 1e15, 2.675, -0.004, 99999.5, 7, -0.5, 1e-5, 987654321.125);

  GeneralValues: array[0..37] of Double = (
    0, 1, -1, 0.1, 0.5, 1.5, 100, 1e14, 1e15, 1e16, 123456789012345, 1234567890123456,
    0.001, 0.0001, 0.00001, 0.000012345, 1e18, -1e18, 3.4028235e38, 3.4028234663852886e38,
    1.5e-7, 1e100, 1e-100, 5e-324, 1.7976931348623157e308, 0.30000000000000004,
    45000.541666666664, 42000.5, 1234.5678, -1234.5678, 1.23456789012345678, 99999999999999.99,
    999999999999999.9, 2.5e-5, 123.456e10, -0.0001, 1e-4, 65535);

  DatePictures: array[0..30] of string = (
    'c', '', 'd/m/yy', 'dd/mm/yyyy', 'ddd dddd', 'ddddd', 'dddddd', 'mmm mmmm',
    'm/d/yyyy h:n:s', 'hh:nn:ss.zzz', 'h:nn am/pm', 'hh:nn a/p', 'hh:nn ampm', 't', 'tt',
    'yyyy-mm-dd"T"hh:nn:ss', '''day'' d', 'hh:mm', 'h:m', 'yy', 'yyyy', 'z', 'dd.mm.yyyy hh:nn:ss',
    'HH:NN:SS', 'DD/MM/YYYY', 'h AM/PM', 'hh:nn:ss AM/PM', 'mm:ss', 'd mmmm yyyy, dddd', 'yy/mm/dd', 's.zzz');
  DateValues: array[0..13] of Double = (
    45000.541666666664, 0, 1, 43830.999999999, 45351.54524314815, 43100.99998842593,
    36526.5, 0.0000115740740740741, 40000, 0.75, 45000.0000001, 45291.999999999999, 2.5, 39872.25);

  RoundValues: array[0..19] of Double = (
    0.5, 1.5, 2.5, 3.5, -0.5, -1.5, -2.5, 0.49999999999999994, 2.5000000000000004, 1e15 + 0.5,
    -0.4, 0.6, 4503599627370495.5, 1234.5, -1234.5, 7.4999999, 0, 1e18, -3.5, 100.5);

var
  I, J: Integer;
  D: Double;
  T: TDateTime;
  Y, M, Dd, H, N, S, Ms: Word;
  OK: Boolean;
  Enc: array[0..15] of array[0..2] of Integer = (
    (2024, 2, 29), (2023, 2, 29), (1900, 2, 29), (2000, 2, 29), (2024, 4, 31), (2024, 13, 1),
    (2024, 0, 1), (2024, 1, 0), (1899, 12, 30), (1, 1, 1), (9999, 12, 31), (1899, 12, 29),
    (2017, 12, 31), (1970, 1, 1), (2010, 3, 15), (1600, 2, 29));
  Dec: array[0..11] of Double = (
    45000.541666666664, 45000.99999999, 0.5, 1.0000000115740741, 43100.99998842593,
    -1.25, 36526.0000000058, 45351.54524314815, 2.99999999999, 0.041666666666666664, 1e-9, 12345.6789);
begin
  Pin;
  for I := Low(FloatPictures) to High(FloatPictures) do
    for J := Low(FloatValues) to High(FloatValues) do
      WriteLn('FormatFloat', TAB, FloatPictures[I], TAB, Bits(FloatValues[J]), TAB,
        FormatFloat(FloatPictures[I], FloatValues[J]));
  for J := Low(GeneralValues) to High(GeneralValues) do
  begin
    D := GeneralValues[J];
    WriteLn('FloatToStr', TAB, Bits(D), TAB, FloatToStr(D));
    WriteLn('FloatToStr', TAB, Bits(-D), TAB, FloatToStr(-D));
  end;
  for I := Low(DatePictures) to High(DatePictures) do
    for J := Low(DateValues) to High(DateValues) do
      WriteLn('FormatDateTime', TAB, DatePictures[I], TAB, Bits(DateValues[J]), TAB,
        FormatDateTime(DatePictures[I], DateValues[J]));
  for I := Low(Enc) to High(Enc) do
  begin
    OK := TryEncodeDate(Enc[I][0], Enc[I][1], Enc[I][2], T);
    if OK then
      WriteLn('EncodeDate', TAB, Enc[I][0], TAB, Enc[I][1], TAB, Enc[I][2], TAB, Bits(T))
    else
      WriteLn('EncodeDate', TAB, Enc[I][0], TAB, Enc[I][1], TAB, Enc[I][2], TAB, 'error');
  end;
  for I := Low(Dec) to High(Dec) do
  begin
    DecodeDate(Dec[I], Y, M, Dd);
    DecodeTime(Dec[I], H, N, S, Ms);
    WriteLn('Decode', TAB, Bits(Dec[I]), TAB, Y, TAB, M, TAB, Dd, TAB, H, TAB, N, TAB, S, TAB, Ms, TAB,
      DayOfWeek(Dec[I]));
  end;
  for I := Low(RoundValues) to High(RoundValues) do
    WriteLn('Round', TAB, Bits(RoundValues[I]), TAB, Round(RoundValues[I]), TAB, Trunc(RoundValues[I]));
  for I := -14 to 14 do
  begin
    T := IncMonth(EncodeDate(2024, 1, 31) + EncodeTime(10, 30, 0, 0), I);
    WriteLn('IncMonth', TAB, I, TAB, Bits(T));
  end;
end.
