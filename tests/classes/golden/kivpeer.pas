{ Reference peer for the component stream tests: the same test class tree as
  tests/classes/TestTree.cpp, streamed by Free Pascal's Classes unit.
    kivpeer gen <dir>            write <dir>/fpc_empty.bin, fpc_tree.bin, fpc_plain.bin
                                 and fpc_plain.txt; fpc_wide.bin/.txt (wide string
                                 properties) and fpc_nonfinite.bin/.txt (NaN, infinities)
    kivpeer read <in> <out>      read a tree stream, write it back with Free Pascal
    kivpeer dump <in> <out>      read a tree stream, list the values Free Pascal got
    kivpeer t2b <in> <out>       ObjectTextToBinary
    kivpeer b2t <in> <out>       ObjectBinaryToText }
program kivpeer;
{$mode objfpc}{$H+}
uses Classes, SysUtils, Math;

type
  TColor = type LongInt;
  TTestKind = (tkAlpha, tkBeta, tkGamma);
  TTestStyle = (tsBold, tsItalic, tsUnderline);
  TTestStyles = set of TTestStyle;

  TTestInner = class(TPersistent)
  private
    FHeight: Integer;
  published
    property Height: Integer read FHeight write FHeight default 12;
  end;

  TTestSub = class(TPersistent)
  private
    FValue: Integer; FName: string; FInner: TTestInner;
    procedure SetInner(V: TTestInner);
  public
    constructor Create;
    destructor Destroy; override;
  published
    property Value: Integer read FValue write FValue default 0;
    property Name: string read FName write FName;
    property Inner: TTestInner read FInner write SetInner;
  end;

  TTestItem = class(TCollectionItem)
  private
    FCaption: string; FValue: Integer;
  published
    property Caption: string read FCaption write FCaption;
    property Value: Integer read FValue write FValue default 0;
  end;

  TTestChild = class;

  TTestWide = class(TComponent)
  private
    FW, FW2: WideString;
  published
    property W: WideString read FW write FW;
    property W2: WideString read FW2 write FW2;
  end;

  TTestNonFinite = class(TComponent)
  private
    FD: Double; FE, FF: Extended;
  published
    property D: Double read FD write FD;
    property E: Extended read FE write FE;
    property F: Extended read FF write FF;
  end;

  TTestRoot = class(TComponent)
  private
    FIntSmall, FIntMid, FIntBig, FIntNeg: Integer;
    FBig: Int64;
    FExt: Extended; FRatio: Double; FTiny: Extended; FSgl: Single; FCur: Currency; FDt: TDateTime;
    FStr, FLongStr, FRussian: RawByteString;
    FKind: TTestKind;
    FEnabled, FVisible: Boolean;
    FStyles, FNoStyles: TTestStyles;
    FColor, FColor2, FColor3: TColor;
    FSub: TTestSub;
    FItems: TCollection;
    FLines: TStrings;
    FPartner: TComponent;
    FOnChange: TNotifyEvent;
    FData: array of Byte;
    FExtra: Boolean;
    procedure ReadData(S: TStream);
    procedure WriteData(S: TStream);
    procedure ReadExtra(R: TReader);
    procedure WriteExtra(W: TWriter);
    procedure SetLines(V: TStrings);
    procedure SetItems(V: TCollection);
    procedure SetSub(V: TTestSub);
  protected
    procedure DefineProperties(Filer: TFiler); override;
    procedure GetChildren(Proc: TGetChildProc; Root: TComponent); override;
  public
    ExtraText: string;
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure Fill;
  published
    procedure DoChange(Sender: TObject);
    property IntSmall: Integer read FIntSmall write FIntSmall default 0;
    property IntMid: Integer read FIntMid write FIntMid default 0;
    property IntBig: Integer read FIntBig write FIntBig default 0;
    property IntNeg: Integer read FIntNeg write FIntNeg default 0;
    property Big: Int64 read FBig write FBig default 0;
    property Ext: Extended read FExt write FExt;
    property Ratio: Double read FRatio write FRatio;
    property Tiny: Extended read FTiny write FTiny;
    property Sgl: Single read FSgl write FSgl;
    property Cur: Currency read FCur write FCur;
    property Dt: TDateTime read FDt write FDt;
    property Str: RawByteString read FStr write FStr;
    property LongStr: RawByteString read FLongStr write FLongStr;
    property Russian: RawByteString read FRussian write FRussian;
    property Kind: TTestKind read FKind write FKind default tkAlpha;
    property Enabled: Boolean read FEnabled write FEnabled default True;
    property Visible: Boolean read FVisible write FVisible default False;
    property Styles: TTestStyles read FStyles write FStyles default [];
    property NoStyles: TTestStyles read FNoStyles write FNoStyles default [tsBold];
    property Color: TColor read FColor write FColor default 0;
    property Color2: TColor read FColor2 write FColor2 default 0;
    property Color3: TColor read FColor3 write FColor3 default 0;
    property Sub: TTestSub read FSub write SetSub;
    property Items: TCollection read FItems write SetItems;
    property Lines: TStrings read FLines write SetLines;
    property Partner: TComponent read FPartner write FPartner;
    property OnChange: TNotifyEvent read FOnChange write FOnChange;
  end;

  TTestChild = class(TComponent)
  private
    FLevel: Integer; FParentComp: TComponent; FCaption: string;
  protected
    procedure GetChildren(Proc: TGetChildProc; Root: TComponent); override;
    procedure SetParentComponent(Value: TComponent); override;
  public
    function HasParent: Boolean; override;
    function GetParentComponent: TComponent; override;
  published
    property Level: Integer read FLevel write FLevel default 0;
    property Caption: string read FCaption write FCaption;
  end;

const
  ColorNames: array[0..5] of TIdentMapEntry = (
    (Value: $000000; Name: 'clBlack'), (Value: $0000FF; Name: 'clRed'),
    (Value: $FF0000; Name: 'clBlue'), (Value: $1FFFFFFF; Name: 'clNone'),
    (Value: $20000000; Name: 'clDefault'), (Value: LongInt($80000005); Name: 'clWindow'));

function ColorToIdent(Int: LongInt; var Ident: string): Boolean;
begin
  Result := IntToIdent(Int, Ident, ColorNames);
end;

function IdentToColor(const Ident: string; var Int: LongInt): Boolean;
begin
  Result := IdentToInt(Ident, Int, ColorNames);
end;

constructor TTestSub.Create;
begin
  FInner := TTestInner.Create;
  FInner.FHeight := 12;
end;

destructor TTestSub.Destroy;
begin
  FInner.Free;
  inherited;
end;

function TTestChild.HasParent: Boolean; begin Result := True; end;
function TTestChild.GetParentComponent: TComponent; begin Result := FParentComp; end;
procedure TTestChild.SetParentComponent(Value: TComponent); begin FParentComp := Value; end;

procedure TTestChild.GetChildren(Proc: TGetChildProc; Root: TComponent);
var I: Integer;
begin
  for I := 0 to Root.ComponentCount - 1 do
    if Root.Components[I].GetParentComponent = Self then Proc(Root.Components[I]);
end;

constructor TTestRoot.Create(AOwner: TComponent);
begin
  inherited;
  FEnabled := True;
  FNoStyles := [tsBold];
  FSub := TTestSub.Create;
  FItems := TCollection.Create(TTestItem);
  FLines := TStringList.Create;
end;

destructor TTestRoot.Destroy;
begin
  FSub.Free; FItems.Free; FLines.Free;
  inherited;
end;

procedure TTestRoot.SetLines(V: TStrings); begin FLines.Assign(V); end;
procedure TTestRoot.SetSub(V: TTestSub); begin end;
procedure TTestSub.SetInner(V: TTestInner); begin end;
procedure TTestRoot.SetItems(V: TCollection); begin FItems.Assign(V); end;
procedure TTestRoot.DoChange(Sender: TObject); begin end;

procedure TTestRoot.GetChildren(Proc: TGetChildProc; Root: TComponent);
var I: Integer;
begin
  for I := 0 to ComponentCount - 1 do
    if (Components[I].GetParentComponent = Self) or (Components[I].GetParentComponent = nil) then
      Proc(Components[I]);
end;

procedure TTestRoot.ReadData(S: TStream);
begin
  SetLength(FData, S.Size);
  if S.Size > 0 then S.ReadBuffer(FData[0], S.Size);
end;

procedure TTestRoot.WriteData(S: TStream);
begin
  if Length(FData) > 0 then S.WriteBuffer(FData[0], Length(FData));
end;

procedure TTestRoot.WriteExtra(W: TWriter);
begin
  W.WriteListBegin;
  W.WriteIdent('nil');
  W.WriteWideString('wide');
  W.WriteInteger(-100000);
  W.WriteInteger(Int64(-5000000000));
  W.WriteSingle(1.5);
  W.WriteCurrency(12.3456);
  W.WriteDate(41275.25);
  W.WriteFloat(-2.5);
  W.WriteBoolean(True);
  W.WriteString('');
  W.WriteListEnd;
end;

procedure TTestRoot.ReadExtra(R: TReader);
begin
  ExtraText := '';
  R.ReadListBegin;
  ExtraText := ExtraText + R.ReadIdent + ';';
  ExtraText := ExtraText + UTF8Encode(R.ReadWideString) + ';';
  ExtraText := ExtraText + IntToStr(R.ReadInteger) + ';';
  ExtraText := ExtraText + IntToStr(R.ReadInt64) + ';';
  ExtraText := ExtraText + FloatToStr(R.ReadSingle) + ';';
  ExtraText := ExtraText + CurrToStr(R.ReadCurrency) + ';';
  ExtraText := ExtraText + FloatToStr(R.ReadDate) + ';';
  ExtraText := ExtraText + FloatToStr(R.ReadFloat) + ';';
  ExtraText := ExtraText + BoolToStr(R.ReadBoolean, True) + ';';
  ExtraText := ExtraText + R.ReadString + ';';
  R.ReadListEnd;
  FExtra := True;
end;

procedure TTestRoot.DefineProperties(Filer: TFiler);
begin
  inherited;
  Filer.DefineBinaryProperty('Data', @ReadData, @WriteData, Length(FData) > 0);
  Filer.DefineProperty('Extra', @ReadExtra, @WriteExtra, FExtra);
end;

procedure TTestRoot.Fill;
var I: Integer; C1, C2, C3: TTestChild; It: TTestItem; R: RawByteString;
begin
  Name := 'Root';
  FIntSmall := 100; FIntMid := 1000; FIntBig := 100000; FIntNeg := -5;
  FBig := 5000000000;
  FExt := 41275.5; FRatio := 0.1; FTiny := 1.5e-30;
  FStr := 'It''s a "test"' + #13#10 + 'line two';
  SetLength(FLongStr, 300);
  for I := 1 to 300 do FLongStr[I] := Chr(Ord('a') + (I - 1) mod 26);
  { Windows-1251 bytes of the Cyrillic word for "channel" and a dash }
  R := #$CA#$E0#$ED#$E0#$EB#$20#$96#$20#$31;
  SetCodePage(R, CP_NONE, False);
  FRussian := R;
  FKind := tkGamma;
  FEnabled := False; FVisible := True;
  FStyles := [tsBold, tsUnderline]; FNoStyles := [];
  FColor := $0000FF; FColor2 := $123456; FColor3 := TColor(LongInt($80000005));
  FSub.FValue := 7; FSub.FName := 'sub'; FSub.FInner.FHeight := -11;
  It := TTestItem(FItems.Add); It.FCaption := 'first'; It.FValue := 1;
  It := TTestItem(FItems.Add); It.FCaption := 'second';
  FLines.Add('one'); FLines.Add('two'); FLines.Add('');
  OnChange := @DoChange;
  SetLength(FData, 40);
  for I := 0 to 39 do FData[I] := I * 7;
  FExtra := True;
  C1 := TTestChild.Create(Self); C1.Name := 'Child1'; C1.FParentComp := Self; C1.FLevel := 1;
  C2 := TTestChild.Create(Self); C2.Name := 'Child2'; C2.FParentComp := C1; C2.FLevel := 2;
  C2.FCaption := 'nested';
  C3 := TTestChild.Create(Self); C3.Name := 'Child3'; C3.FParentComp := Self;
  FPartner := C2;
end;

procedure SaveString(const S, FileName: string);
var F: TFileStream;
begin
  F := TFileStream.Create(FileName, fmCreate);
  try
    if Length(S) > 0 then F.WriteBuffer(S[1], Length(S));
  finally
    F.Free;
  end;
end;

function ReadTree(const FileName: string): TTestRoot;
var F: TFileStream;
begin
  F := TFileStream.Create(FileName, fmOpenRead);
  try
    Result := TTestRoot.Create(nil);
    F.ReadComponent(Result);
  finally
    F.Free;
  end;
end;

procedure WriteTree(R: TTestRoot; const FileName: string);
var F: TFileStream;
begin
  F := TFileStream.Create(FileName, fmCreate);
  try
    F.WriteComponent(R);
  finally
    F.Free;
  end;
end;

procedure Convert(const Src, Dst: string; ToText: Boolean);
var I, O: TFileStream;
begin
  I := TFileStream.Create(Src, fmOpenRead);
  O := TFileStream.Create(Dst, fmCreate);
  try
    if ToText then ObjectBinaryToText(I, O) else ObjectTextToBinary(I, O);
  finally
    I.Free; O.Free;
  end;
end;

function StylesToInt(S: TTestStyles): Integer;
var E: TTestStyle;
begin
  Result := 0;
  for E := Low(TTestStyle) to High(TTestStyle) do
    if E in S then Result := Result or (1 shl Ord(E));
end;

function Dump(R: TTestRoot): string;
var S: string; I: Integer; Id: string;
  procedure Line(const N, V: string); begin S := S + N + '=' + V + LineEnding; end;
begin
  S := '';
  Line('Name', R.Name);
  Line('IntSmall', IntToStr(R.IntSmall)); Line('IntMid', IntToStr(R.IntMid));
  Line('IntBig', IntToStr(R.IntBig)); Line('IntNeg', IntToStr(R.IntNeg));
  Line('Big', IntToStr(R.Big));
  Line('Sgl', FloatToStr(R.Sgl)); Line('Cur', CurrToStr(R.Cur)); Line('Dt', FloatToStr(R.Dt));
  Line('Ext', FloatToStr(R.Ext)); Line('Ratio', FloatToStr(R.Ratio)); Line('Tiny', FloatToStr(R.Tiny));
  Line('Str', StringReplace(StringReplace(R.Str, #13, '\r', [rfReplaceAll]), #10, '\n', [rfReplaceAll]));
  Line('LongStrLength', IntToStr(Length(R.LongStr)));
  S := S + 'RussianHex=';
  for I := 1 to Length(R.Russian) do S := S + IntToHex(Ord(R.Russian[I]), 2);
  S := S + LineEnding;
  Line('Kind', IntToStr(Ord(R.Kind)));
  Line('Enabled', BoolToStr(R.Enabled, True)); Line('Visible', BoolToStr(R.Visible, True));
  Line('Styles', IntToStr(StylesToInt(R.Styles))); Line('NoStyles', IntToStr(StylesToInt(R.NoStyles)));
  Line('Color', IntToStr(R.Color)); Line('Color2', IntToStr(R.Color2)); Line('Color3', IntToStr(R.Color3));
  Line('Sub.Value', IntToStr(R.Sub.Value)); Line('Sub.Name', R.Sub.Name);
  Line('Sub.Inner.Height', IntToStr(R.Sub.Inner.Height));
  Line('Items.Count', IntToStr(R.Items.Count));
  for I := 0 to R.Items.Count - 1 do
    Line('Items' + IntToStr(I), TTestItem(R.Items.Items[I]).Caption + ',' + IntToStr(TTestItem(R.Items.Items[I]).Value));
  Line('Lines', R.Lines.CommaText);
  if R.Partner <> nil then Id := R.Partner.Name else Id := 'nil';
  Line('Partner', Id);
  Line('OnChangeAssigned', BoolToStr(Assigned(R.OnChange), True));
  Line('DataLength', IntToStr(Length(R.FData)));
  Line('Extra', R.ExtraText);
  Line('ComponentCount', IntToStr(R.ComponentCount));
  for I := 0 to R.ComponentCount - 1 do
  begin
    if R.Components[I].GetParentComponent <> nil then Id := R.Components[I].GetParentComponent.Name else Id := 'nil';
    Line('Component' + IntToStr(I), R.Components[I].ClassName + ',' + R.Components[I].Name + ',' +
      IntToStr(TTestChild(R.Components[I]).Level) + ',' + TTestChild(R.Components[I]).Caption + ',' + Id);
  end;
  Result := S;
end;

procedure WriteOther(C: TComponent; const Dir, Name: string);
var F: TFileStream;
begin
  F := TFileStream.Create(Dir + Name + '.bin', fmCreate);
  try
    F.WriteComponent(C);
  finally
    F.Free;
  end;
  Convert(Dir + Name + '.bin', Dir + Name + '.txt', True);
end;

var
  R: TTestRoot;
  M: TMemoryStream;
  Dir: string;
  W: TTestWide;
  N: TTestNonFinite;
  Zero: Double;
begin
  RegisterIntegerConsts(TypeInfo(TColor), @IdentToColor, @ColorToIdent);
  RegisterClasses([TTestRoot, TTestChild, TTestWide, TTestNonFinite]);
  DefaultFormatSettings.DecimalSeparator := '.';
  if ParamStr(1) = 'gen' then
  begin
    Dir := IncludeTrailingPathDelimiter(ParamStr(2));
    R := TTestRoot.Create(nil);
    WriteTree(R, Dir + 'fpc_empty.bin');  { nothing set: defaults only }
    R.Fill;
    WriteTree(R, Dir + 'fpc_tree.bin');
    { Free Pascal's text conversion knows no single-precision value: the text twin has no
      "Extra" list. }
    R.FExtra := False;
    WriteTree(R, Dir + 'fpc_plain.bin');
    Convert(Dir + 'fpc_plain.bin', Dir + 'fpc_plain.txt', True);
    R.Free;
    { e acute, ef, "a", U+1F600 as a surrogate pair; and plain ASCII, still a wide string }
    W := TTestWide.Create(nil);
    W.Name := 'Wide';
    W.FW := WideChar($E9) + WideChar($444) + 'a' + WideChar($D83D) + WideChar($DE00);
    W.FW2 := 'plain';
    WriteOther(W, Dir, 'fpc_wide');
    W.Free;
    SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);
    Zero := 0;
    N := TTestNonFinite.Create(nil);
    N.Name := 'NonFinite';
    N.FD := Abs(Zero / Zero);
    N.FE := 1 / Zero;
    N.FF := -1 / Zero;
    WriteOther(N, Dir, 'fpc_nonfinite');
    N.Free;
  end
  else if ParamStr(1) = 'read' then
  begin
    R := ReadTree(ParamStr(2));
    WriteTree(R, ParamStr(3));
    R.Free;
  end
  else if ParamStr(1) = 'dump' then
  begin
    R := ReadTree(ParamStr(2));
    SaveString(Dump(R), ParamStr(3));
    R.Free;
  end
  else if ParamStr(1) = 't2b' then
    Convert(ParamStr(2), ParamStr(3), False)
  else if ParamStr(1) = 'b2t' then
    Convert(ParamStr(2), ParamStr(3), True)
  else
  begin
    Writeln('usage: kivpeer gen|read|dump|t2b|b2t ...');
    Halt(2);
  end;
end.
